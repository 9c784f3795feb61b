/*
 * Builds ancestor lists and descendant trees by reading persons through ReportSource, one
 * generation at a time. Both walks go breadth first and remember whom they have met, so a person
 * reached along two lines is marked as a repeat. Generation and size limits keep the work finite
 * even when the records form a loop.
 */
#include "kscrib/reports/family_tree.h"

#include <algorithm>
#include <map>
#include <set>

namespace kscrib {

namespace {

// The children of parent by Person.IXC as (other parent, child) in index order; bounded by
// the number of persons the file can hold.
std::vector<std::pair<int, int>> ChildrenOf(ReportSource& source, int parent) {
  std::vector<std::pair<int, int>> out;
  ChildItem item;
  if (!source.FirstChild(parent, item)) return out;
  for (int steps = 0; steps < 4 * kMaxPersons; ++steps) {
    // A child not in use is left out, but the walk still goes on from its entry.
    if (source.InUse(item.child)) out.emplace_back(item.OtherParent(), item.child);
    ChildItem next;
    if (!source.NextChild(item, next)) break;
    item = next;
  }
  return out;
}

}  // namespace

int GenerationOf(uint32_t number) {
  // Counts the binary digits, since numbers double with each generation: 15 is 1111, so generation
  // 4; 0 gives 0.
  int g = 0;
  for (; number != 0; number >>= 1) ++g;
  return g;
}

std::vector<AncestorSlot> AncestorSlots(ReportSource& source, int person, int generations,
                                        bool followRepeats, size_t maxSlots) {
  std::vector<AncestorSlot> out;
  if (!source.InUse(person)) return out;
  generations = std::clamp(generations, 1, kMaxTreeGenerations);
  std::map<int, uint32_t> firstOf;
  std::vector<AncestorSlot> current{{1, person, 1}};
  firstOf[person] = 1;
  for (int g = 1; g <= generations && !current.empty(); ++g) {
    std::vector<AncestorSlot> next;
    for (const AncestorSlot& s : current) {
      out.push_back(s);
      if (g == generations || (s.Repeat() && !followRepeats)) continue;
      PersonRecord r;
      if (!source.Read(s.person, r)) continue;
      const int parents[2] = {r.father, r.mother};
      for (int k = 0; k < 2; ++k) {
        if (parents[k] == s.person || !source.InUse(parents[k])) continue;
        // The sum covers the finished slots, this generation and the next, so what is already
        // queued can't carry the result past maxSlots.
        if (out.size() + current.size() + next.size() >= maxSlots) break;
        const uint32_t number = 2 * s.number + static_cast<uint32_t>(k);
        // emplace leaves an existing entry alone, so it->second is the number of the first
        // meeting. A person met at 8 and again at 14 gets slot 14 with first 8.
        auto [it, fresh] = firstOf.emplace(parents[k], number);
        next.push_back(AncestorSlot{number, parents[k], it->second});
      }
    }
    current.swap(next);
  }
  return out;
}

DescendantTree DescendantTreeOf(ReportSource& source, int person, int generations,
                                size_t maxNodes) {
  DescendantTree tree;
  if (!source.InUse(person)) return tree;
  generations = std::clamp(generations, 1, kMaxTreeGenerations);
  std::set<int> seen{person};
  tree.nodes.push_back(DescendantNode{person, 0, false, {}});
  // Breadth first, so that a person met along two lines is drawn in full at the shallower.
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    if (tree.nodes[i].repeat) continue;
    // Copied, because push_back below may move the nodes and leave a reference dangling. For the
    // same reason families is built apart and moved in at the end.
    const int p = tree.nodes[i].person;
    const int depth = tree.nodes[i].depth;
    std::vector<DescendantFamily> families;
    for (const ChartMarriage& m : source.MarriagesOf(p)) {
      if (!source.InUse(m.spouse)) continue;
      families.push_back(DescendantFamily{m.spouse, m.marriage, {}});
    }
    if (depth + 1 < generations) {
      for (const auto& [other, child] : ChildrenOf(source, p)) {
        const int spouse = source.InUse(other) ? other : 0;
        // Takes the first family with this spouse, so when a couple has two marriage records the
        // children all go under the earlier one.
        auto family = std::find_if(families.begin(), families.end(),
                                   [&](const DescendantFamily& f) { return f.spouse == spouse; });
        if (family == families.end()) {
          families.push_back(DescendantFamily{spouse, std::nullopt, {}});
          family = families.end() - 1;
        }
        if (tree.nodes.size() >= maxNodes) {
          // The loop goes on after the limit, so couples known only through their children are
          // still listed, though without those children.
          tree.cut = true;
          continue;
        }
        const bool repeat = !seen.insert(child).second;
        // The size before push_back is the index the new node will get.
        family->children.push_back(static_cast<int>(tree.nodes.size()));
        tree.nodes.push_back(DescendantNode{child, depth + 1, repeat, {}});
      }
    }
    tree.nodes[i].families = std::move(families);
  }
  return tree;
}

}  // namespace kscrib
