#include "kscrutil/publish/tidy_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kscrutil {
namespace {

// Depth of each node from the root.
std::vector<int> Depths(const std::vector<TidyNode>& nodes) {
  std::vector<int> depth(nodes.size(), 0);
  for (size_t v = 0; v < nodes.size(); ++v) {
    for (int c : nodes[v].children) depth[c] = depth[v] + 1;
  }
  return depth;
}

// Every level's boxes at least gap apart, in child order, each parent centred over its
// children, the leftmost box at 0.
void ExpectTidy(const std::vector<TidyNode>& nodes, double gap) {
  const std::vector<double> x = TidyLayout(nodes, gap);
  const std::vector<int> depth = Depths(nodes);
  std::map<int, std::vector<int>> levels;  // nodes of a level in the order of a depth-first walk
  std::vector<int> stack{0};
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    levels[depth[v]].push_back(v);
    for (auto it = nodes[v].children.rbegin(); it != nodes[v].children.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  double left = 1e18;
  for (const auto& [level, row] : levels) {
    for (size_t k = 0; k < row.size(); ++k) {
      left = std::min(left, x[row[k]] - nodes[row[k]].width / 2);
      if (k == 0) continue;
      const int a = row[k - 1], b = row[k];
      EXPECT_GE(x[b] - nodes[b].width / 2 - (x[a] + nodes[a].width / 2), gap - 1e-6)
          << "level " << level << " nodes " << a << " and " << b;
    }
  }
  EXPECT_NEAR(left, 0, 1e-6);
  for (size_t v = 0; v < nodes.size(); ++v) {
    if (nodes[v].children.empty()) continue;
    EXPECT_NEAR(x[v], (x[nodes[v].children.front()] + x[nodes[v].children.back()]) / 2, 1e-6);
  }
}

TEST(TidyLayout, SmallTreesAreCentredAndNarrow) {
  // A root with three leaves of width 10, gap 2: centres 5, 17, 29, the root over the middle.
  std::vector<TidyNode> fan{{10, {1, 2, 3}}, {10, {}}, {10, {}}, {10, {}}};
  const std::vector<double> x = TidyLayout(fan, 2);
  EXPECT_DOUBLE_EQ(x[1], 5);
  EXPECT_DOUBLE_EQ(x[2], 17);
  EXPECT_DOUBLE_EQ(x[3], 29);
  EXPECT_DOUBLE_EQ(x[0], 17);
  // A wide parent of one narrow child sits over it; the leftmost edge is the parent's.
  std::vector<TidyNode> wide{{40, {1}}, {10, {}}};
  const std::vector<double> y = TidyLayout(wide, 2);
  EXPECT_DOUBLE_EQ(y[0], 20);
  EXPECT_DOUBLE_EQ(y[1], 20);
  ExpectTidy({{10, {}}}, 5);
}

TEST(TidyLayout, RandomTreesNeverOverlap) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<TidyNode> nodes(1);
    nodes[0].width = 30;
    const int count = 2 + static_cast<int>(random() % 60);
    for (int v = 1; v < count; ++v) {
      const int parent = static_cast<int>(random() % v);
      nodes.push_back(TidyNode{10.0 + static_cast<double>(random() % 90), {}});
      nodes[parent].children.push_back(v);
    }
    ExpectTidy(nodes, 8);
  }
}

}  // namespace
}  // namespace kscrutil
