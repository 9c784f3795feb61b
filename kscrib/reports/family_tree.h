// The calculations of the picture charts, without a screen or a dialogue: the ancestors of a
// person by ahnentafel number and the descendants as a tree of couples, both read through
// ReportSource. What they give is person numbers and links; drawing them is the caller's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kscrib/family/marriage_record.h"
#include "kscrib/reports/report_source.h"

namespace kscrib {

inline constexpr int kMaxTreeGenerations = 24;

// One known ancestor: its ahnentafel number (the person 1, the father of n 2n, the mother
// 2n + 1), the person, and the number at which the same person was met first (the number
// itself the first time). A repeat's parents are not followed unless asked for.
struct AncestorSlot {
  uint32_t number = 0;
  int person = 0;
  uint32_t first = 0;
  bool Repeat() const { return first != number; }
};

// Generation of an ahnentafel number: 1 for the person, 2 for the parents, ...
int GenerationOf(uint32_t number);

// The known ancestors of person (a person in use) in generations 1..generations (at most 24),
// by number. Parents that are no person in use are left out. followRepeats: the parents of
// a repeat are followed too (every path), at most maxSlots slots in all.
std::vector<AncestorSlot> AncestorSlots(ReportSource& source, int person, int generations,
                                        bool followRepeats = false, size_t maxSlots = 1 << 16);

// A couple of the descendant tree: the spouse (0 unknown), the marriage record when there
// is one, and the children of the couple in child order as indexes into the tree's nodes.
struct DescendantFamily {
  int spouse = 0;
  std::optional<MarriageRecord> marriage;
  std::vector<int> children;
};

// A person of the descendant tree. A person met a second time (a descendant along two
// lines) is a node again with repeat set and no families.
struct DescendantNode {
  int person = 0;
  int depth = 0;  // 0 for the root
  bool repeat = false;
  std::vector<DescendantFamily> families;
};

struct DescendantTree {
  std::vector<DescendantNode> nodes;  // nodes[0] is the root
  bool cut = false;                   // maxNodes was reached
};

// The descendants of person down to generations levels (1: the person and spouses only).
// Families: each marriage in the order of the person's marriages, then the other parents of
// children without a marriage record, in Person.IXC order; children in child order.
DescendantTree DescendantTreeOf(ReportSource& source, int person, int generations,
                                size_t maxNodes = 5000);

}  // namespace kscrib
