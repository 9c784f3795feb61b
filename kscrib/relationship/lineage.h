// Lineage comparison: every way in which two persons descend from common ancestors, each
// reduced to the generation distance from the common ancestor down to the nearer person and
// the difference of the two distances.
//
// The ancestors of both persons are collected generation by generation (up to 23 generations,
// at most 1023 ancestors of a generation followed further) as lineage records, and four sorts
// filter and regroup them. Records passed through the record sort (16-bit signed words,
// little-endian):
//
//   record               size  fields in order
//   lineage record       11    ancestor; child (through whom the ancestor was reached, 0 for
//                              the person itself); generation (1 parent, 2 grandparent, ...,
//                              0 the person itself); side (1 or 2); the child's
//                              AhnentafelNumber (3 bytes, 0 for the person itself)
//   path record          8     the first four fields of a lineage record
//   relationship entry   8     nearer distance; side of the nearer path; difference of the
//                              distances; serial number (order of creation, from 1)
//
// Pass 1 (lineage records): keeps the ancestors reached from both sides through at least two
// different children; the person of one side is its own ancestor through child 0, so a
// direct line is found too. Pass 2 (path records by child, side, generation, ancestor):
// drops repeated paths. Pass 3 regroups them by ancestor. Pairing: within an ancestor, every
// two paths from different sides through different children give a relationship entry,
// unless the same two (child, side, generation) ends were paired already: the two members
// of an ancestral couple give one entry, yet a relationship that only one of them leads to
// is kept. Pass 4 ranks the entries by nearer distance and difference and keeps one entry of
// each cousin degree.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kscrib/persons/ancestry.h"
#include "kscrib/relationship/record_sort.h"

namespace kscrib {

inline constexpr int kLineageRecordSize = 11;
inline constexpr int kPathRecordSize = 8;
inline constexpr int kRelationshipEntrySize = 8;
// Record arrays have 640 slots of 8 bytes used from slot 1.
inline constexpr int kMaxLineageRecords = 639;
inline constexpr int kMaxLineageGenerations = 23;

struct RelationshipEntry {
  int nearer = 0;      // generations from the common ancestor down to the nearer person
  int side = 0;        // 1: person 1's path is the nearer one; 2: person 2's
  int difference = 0;  // of the two distances
  int serial = 0;
  bool operator==(const RelationshipEntry&) const = default;
};

enum class LineageOutcome {
  kFound,           // entries hold at least one relationship
  kNoRelationship,  // no common ancestor (or the same person twice)
  kCancelled,       // the user stopped the collection
  kSortFailed,      // pass 1's sort returned sortCode; nothing is shown
};

struct LineageResult {
  LineageOutcome outcome = LineageOutcome::kNoRelationship;
  int sortCode = sort_code::kOk;
  std::vector<RelationshipEntry> entries;  // closest first, at most 639
  int recordsReleased = 0;                 // lineage records of the collection
};

// Run after each ancestor of the collection; true when the user chose to cancel.
using LineageCancelCheck = std::function<bool()>;

LineageResult CompareLineages(PedigreeSource& pedigree, RecordSort& sort, int person1,
                              int person2, const LineageCancelCheck& cancel = nullptr);

}  // namespace kscrib
