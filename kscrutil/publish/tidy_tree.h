// The tidy layout of a tree of boxes of different widths (Walker's algorithm in the
// linear-time form of Buchheim, Jünger and Leipert): each parent centred over its children,
// no two boxes of a level closer than the gap, subtrees as close as that allows.
#pragma once

#include <vector>

namespace kscrutil {

struct TidyNode {
  double width = 0;
  std::vector<int> children;  // indexes into the node list, left to right
};

// The centre x of each node, the root (node 0) given; the leftmost box starts at 0. Nodes
// not reached from the root get 0.
std::vector<double> TidyLayout(const std::vector<TidyNode>& nodes, double gap);

}  // namespace kscrutil
