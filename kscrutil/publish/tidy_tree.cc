/*
 * Places the nodes of a tree across the page, subtrees close together and each parent over the
 * middle of its first and last child. A walk from the leaves up places nodes relative to their
 * siblings and keeps the moves of whole subtrees as offsets; a second walk down adds these up.
 * Node 0 is the root, and the results are node centres, with the leftmost edge at 0.
 */
#include "kscrutil/publish/tidy_tree.h"

#include <algorithm>
#include <limits>

namespace kscrutil {

namespace {

class Layout {
 public:
  Layout(const std::vector<TidyNode>& nodes, double gap)
      : n_(nodes), gap_(gap), s_(nodes.size()) {
    for (size_t v = 0; v < n_.size(); ++v) {
      s_[v].ancestor = static_cast<int>(v);
      for (size_t k = 0; k < n_[v].children.size(); ++k) {
        State& c = s_[n_[v].children[k]];
        c.parent = static_cast<int>(v);
        c.number = static_cast<int>(k);
      }
    }
  }

  std::vector<double> Run() {
    std::vector<double> x(n_.size(), 0.0);
    if (n_.empty()) return x;
    FirstWalk(0);
    SecondWalk(0, -s_[0].prelim, x);
    double left = std::numeric_limits<double>::max();
    // Nodes not reached from the root keep 0 and do not affect the left edge.
    for (size_t v = 0; v < n_.size(); ++v) {
      if (s_[v].reached) left = std::min(left, x[v] - n_[v].width / 2);
    }
    for (size_t v = 0; v < n_.size(); ++v) {
      if (s_[v].reached) x[v] -= left;
    }
    return x;
  }

 private:
  // prelim is the centre before the offsets from above are added, mod the offset for everything
  // below the node; change and shift hold moves still to be spread over the siblings between.
  struct State {
    double prelim = 0, mod = 0, change = 0, shift = 0;
    int thread = -1, ancestor = 0, parent = -1, number = 0;
    bool reached = false;
  };

  const std::vector<int>& Kids(int v) const { return n_[v].children; }
  double Distance(int a, int b) const { return (n_[a].width + n_[b].width) / 2 + gap_; }
  int LeftSibling(int v) const {
    const int p = s_[v].parent;
    return p < 0 || s_[v].number == 0 ? -1 : Kids(p)[s_[v].number - 1];
  }
  int LeftmostSibling(int v) const {
    const int p = s_[v].parent;
    return p < 0 ? v : Kids(p).front();
  }
  // The next node down a contour: a child, or from a leaf its thread, -1 at the end.
  int NextLeft(int v) const { return Kids(v).empty() ? s_[v].thread : Kids(v).front(); }
  int NextRight(int v) const { return Kids(v).empty() ? s_[v].thread : Kids(v).back(); }

  void FirstWalk(int v) {
    s_[v].reached = true;
    const int w = LeftSibling(v);
    if (Kids(v).empty()) {
      s_[v].prelim = w < 0 ? 0 : s_[w].prelim + Distance(w, v);
      return;
    }
    int defaultAncestor = Kids(v).front();
    for (int c : Kids(v)) {
      FirstWalk(c);
      defaultAncestor = Apportion(c, defaultAncestor);
    }
    ExecuteShifts(v);
    const double mid = (s_[Kids(v).front()].prelim + s_[Kids(v).back()].prelim) / 2;
    if (w >= 0) {
      s_[v].prelim = s_[w].prelim + Distance(w, v);
      s_[v].mod = s_[v].prelim - mid;
    } else {
      s_[v].prelim = mid;
    }
  }

  // Pushes v's subtree right until it clears the siblings on its left, following the facing
  // contours (vim, vip) and the outer ones (vom, vop) down together. Each sum holds the mods above
  // its current node, so that positions compare in one frame.
  int Apportion(int v, int defaultAncestor) {
    const int w = LeftSibling(v);
    if (w < 0) return defaultAncestor;
    int vip = v, vop = v, vim = w, vom = LeftmostSibling(v);
    double sip = s_[vip].mod, sop = s_[vop].mod, sim = s_[vim].mod, som = s_[vom].mod;
    while (NextRight(vim) >= 0 && NextLeft(vip) >= 0) {
      vim = NextRight(vim);
      vip = NextLeft(vip);
      vom = NextLeft(vom);
      vop = NextRight(vop);
      s_[vop].ancestor = v;
      const double shift = (s_[vim].prelim + sim) - (s_[vip].prelim + sip) + Distance(vim, vip);
      if (shift > 0) {
        MoveSubtree(Ancestor(vim, v, defaultAncestor), v, shift);
        sip += shift;
        sop += shift;
      }
      sim += s_[vim].mod;
      sip += s_[vip].mod;
      som += s_[vom].mod;
      sop += s_[vop].mod;
    }
    // Where one side is deeper, the shorter outer contour is threaded on to it, with mod corrected
    // so that later sums along the thread stay true.
    if (NextRight(vim) >= 0 && NextRight(vop) < 0) {
      s_[vop].thread = NextRight(vim);
      s_[vop].mod += sim - sop;
    }
    if (NextLeft(vip) >= 0 && NextLeft(vom) < 0) {
      s_[vom].thread = NextLeft(vip);
      s_[vom].mod += sip - som;
      defaultAncestor = v;
    }
    return defaultAncestor;
  }

  void MoveSubtree(int wm, int wp, double shift) {
    const double subtrees = s_[wp].number - s_[wm].number;
    s_[wp].change -= shift / subtrees;
    s_[wp].shift += shift;
    s_[wm].change += shift / subtrees;
    s_[wp].prelim += shift;
    s_[wp].mod += shift;
  }

  void ExecuteShifts(int v) {
    double shift = 0, change = 0;
    // Right to left, so that one pass spreads all moves. If sibling 3 was pushed by 30 from
    // sibling 0, change is -10 at 3 and +10 at 0; siblings 2 and 1 then get 20 and 10, and 0
    // stays.
    for (auto it = Kids(v).rbegin(); it != Kids(v).rend(); ++it) {
      State& w = s_[*it];
      w.prelim += shift;
      w.mod += shift;
      change += w.change;
      shift += w.shift + change;
    }
  }

  // The stored ancestor may belong to another level; if it is no sibling of v, defaultAncestor
  // takes its place.
  int Ancestor(int vim, int v, int defaultAncestor) const {
    const int a = s_[vim].ancestor;
    return s_[a].parent == s_[v].parent ? a : defaultAncestor;
  }

  void SecondWalk(int v, double m, std::vector<double>& x) const {
    x[v] = s_[v].prelim + m;
    for (int c : Kids(v)) SecondWalk(c, m + s_[v].mod, x);
  }

  const std::vector<TidyNode>& n_;
  double gap_;
  std::vector<State> s_;
};

}  // namespace

std::vector<double> TidyLayout(const std::vector<TidyNode>& nodes, double gap) {
  return Layout(nodes, gap).Run();
}

}  // namespace kscrutil
