/*
 * Finds the relationships of two persons by collecting the ancestors of both into one sort and
 * pairing the paths that meet in a common ancestor. The first sort drives the collection as its
 * input step and the search for common ancestors as its output step. Its results then move between
 * two pairs of bounded arrays, through two more sorts, the pairing and a final ranking. Each stage
 * relies on the order left by the one before, because groups and repeats are recognised by
 * comparing neighbouring records. A failed first sort, a cancelled collection or an empty array
 * ends the run early.
 */
#include "kscrib/relationship/lineage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <tuple>

#include "kscrib/text/little_endian.h"

namespace kscrib {
namespace {

// One way of reaching an ancestor, in the field order of the stored words. The equality covers all
// four fields and is what identifies a repeated path.
struct PathRecord {
  int ancestor = 0, child = 0, generation = 0, side = 0;
  bool operator==(const PathRecord&) const = default;
};

using Bytes8 = std::array<uint8_t, 8>;

// Word n (from 1) of a record.
void PutNth(uint8_t* out, int n, int value) { PutWord(out, 2 * (n - 1), value); }
// Words are two bytes wide, so word 3 starts at byte 4.
int GetNth(const uint8_t* in, int n) { return GetInt(in, 2 * (n - 1)); }

Bytes8 Encode(const PathRecord& p) {
  Bytes8 b{};
  PutNth(b.data(), 1, p.ancestor);
  PutNth(b.data(), 2, p.child);
  PutNth(b.data(), 3, p.generation);
  PutNth(b.data(), 4, p.side);
  return b;
}

// Also used on the 11-byte lineage records: it reads the first 8 bytes, which have the same
// layout, and ignores the number behind them.
void Decode(const uint8_t* in, PathRecord& p) {
  p = PathRecord{GetNth(in, 1), GetNth(in, 2), GetNth(in, 3), GetNth(in, 4)};
}

Bytes8 Encode(const RelationshipEntry& e) {
  Bytes8 b{};
  PutNth(b.data(), 1, e.nearer);
  PutNth(b.data(), 2, e.side);
  PutNth(b.data(), 3, e.difference);
  PutNth(b.data(), 4, e.serial);
  return b;
}

void Decode(const uint8_t* in, RelationshipEntry& e) {
  e = RelationshipEntry{GetNth(in, 1), GetNth(in, 2), GetNth(in, 3), GetNth(in, 4)};
}

// A record array of the comparison: at most 639 records; appends beyond are dropped.
template <typename T>
struct RecordArray {
  std::vector<T> records;
  void Clear() { records.clear(); }
  void Append(const T& r) {
    if (records.size() < static_cast<size_t>(kMaxLineageRecords)) records.push_back(r);
  }
};

// Holds the state of one comparison. The cancel flag and the record count are not reset by Run, so
// a new object is needed for each comparison.
class Comparison {
 public:
  Comparison(PedigreeSource& pedigree, RecordSort& sort, const LineageCancelCheck& cancel)
      : pedigree_(pedigree), sort_(sort), cancel_(cancel) {}

  LineageResult Run(int person1, int person2);

 private:
  void Collect(int person, int side);
  void ReleaseLineage(int ancestor, int child, int generation, int side,
                      AhnentafelNumber number);
  void CommonAncestors();
  void DropRepeatedPaths();
  void Regroup();
  void Pair();
  void Rank();
  // One sort of 8-byte records from `from` into `into` (which may be the same array),
  // keeping a sorted record when keep(record, records kept so far) says so.
  template <typename T, typename Keep>
  void SortPass(SortJob job, const RecordArray<T>& from, RecordArray<T>& into, Keep keep);

  PedigreeSource& pedigree_;
  RecordSort& sort_;
  const LineageCancelCheck& cancel_;
  bool cancelled_ = false;
  int released_ = 0;
  GenerationList current_, next_;
  // Paths go from A to B in CommonAncestors, back to A without repeats, and are regrouped within
  // A. Pair then fills entriesB_, and Rank moves the entries to be reported into entriesA_.
  RecordArray<PathRecord> a_, b_;
  RecordArray<RelationshipEntry> entriesB_, entriesA_;
};

// The target is cleared in the output step, after the input step has released the source records,
// which is why both may be the same array. The keep test sees the records already kept, so its
// last element is the previous survivor and not merely the previous record sorted.
template <typename T, typename Keep>
void Comparison::SortPass(SortJob job, const RecordArray<T>& from, RecordArray<T>& into,
                          Keep keep) {
  sort_.Sort(
      job, static_cast<int>(sizeof(Bytes8)),
      [&] {
        for (const T& r : from.records) sort_.Release(Encode(r).data());
      },
      [&] {
        into.Clear();
        Bytes8 r;
        while (sort_.Return(r.data())) {
          T record;
          Decode(r.data(), record);
          if (keep(record, into.records)) into.Append(record);
        }
      });
}

// Four words take bytes 0 to 7 and the number takes bytes 8 to 10, filling the 11 bytes exactly.
void Comparison::ReleaseLineage(int ancestor, int child, int generation, int side,
                                AhnentafelNumber number) {
  uint8_t r[kLineageRecordSize];
  PutNth(r, 1, ancestor);
  PutNth(r, 2, child);
  PutNth(r, 3, generation);
  PutNth(r, 4, side);
  number.Encode(r + 8);
  sort_.Release(r);
  ++released_;
}

// Walks upward breadth first: current_ is the generation being read while parents gather in next_.
// It must run inside the input step of the first sort, since it releases records as it goes.
void Comparison::Collect(int person, int side) {
  current_.Clear();
  next_.Clear();
  next_.Append(AncestorEntry{static_cast<int16_t>(person), AhnentafelNumber(1)});
  // The person is released as an ancestor at distance 0. If person 2 is the grandfather of person
  // 1, this record from side 2 meets the one with generation 2 from side 1.
  ReleaseLineage(person, 0, 0, side, AhnentafelNumber(0));
  bool goOn = true;
  int generation = 1;
  // Each pass of the loop takes one generation; the counter bounds a pedigree that loops
  // through bad data as well as a real one.
  while (goOn) {
    current_ = next_;
    next_.Clear();
    for (int i = 0; i < current_.Count(); ++i) {
      // Reached after a cancel, which clears goOn at the end of the previous turn; the list is cut
      // to the entries already handled.
      if (!goOn) {
        current_.EndAt(i);
        break;
      }
      const AncestorEntry& entry = current_[i];
      const PersonLinks links = pedigree_.Links(entry.person);
      // A person not in use was already released as someone's parent, but the line stops there.
      if (links.InUse()) {
        const std::pair<int, ParentRole> parents[] = {{links.father, ParentRole::kFather},
                                                      {links.mother, ParentRole::kMother}};
        for (const auto& [parent, role] : parents) {
          if (FollowParent(pedigree_, entry, parent, role, next_) != Followed::kNoParent) {
            ReleaseLineage(parent, entry.person, generation, side, entry.number);
          }
        }
      }
      if (cancel_ && cancel_()) {
        cancelled_ = true;
        goOn = false;
      }
    }
    ++generation;
    // The counter has already moved on, so the pass for generation 23 still runs and one for 24
    // does not.
    goOn = goOn && next_.Count() > 0 && generation <= kMaxLineageGenerations;
  }
}

// Pass 1's output: the sorted lineage records of ancestors reached in more than one way go
// to A as path records; the groups of A reached from both sides through two children go to B.
void Comparison::CommonAncestors() {
  a_.Clear();
  b_.Clear();
  // Tells two ways of reaching one ancestor from an exact repeat. Siblings 7 and 8 with father 5
  // give (5, 7, 1, 1) and (5, 8, 1, 2), which qualify by child and side.
  auto qualifies = [](const PathRecord& x, const PathRecord& y) {
    return x.ancestor == y.ancestor &&
           (x.child != y.child || x.generation != y.generation || x.side != y.side);
  };
  uint8_t r[kLineageRecordSize];
  bool have = sort_.Return(r);
  PathRecord cur;
  Decode(r, cur);
  bool withPrevious = false;
  while (have) {
    const bool haveNext = sort_.Return(r);
    PathRecord next;
    Decode(r, next);
    const bool withNext = haveNext && qualifies(cur, next);
    // A record is kept if it qualifies with either neighbour. The test is symmetric, so the result
    // for the next record is carried over as that record's result for its previous one.
    if (withPrevious || withNext) a_.Append(cur);
    withPrevious = withNext;
    cur = next;
    have = haveNext;
  }
  const std::vector<PathRecord>& paths = a_.records;
  for (size_t start = 0; start < paths.size();) {
    size_t end = start;
    bool otherChild = false, otherSide = false;
    // Comparing with the first record of the group is enough: if any two records differ in a
    // field, at least one of them differs from the first.
    while (end < paths.size() && paths[end].ancestor == paths[start].ancestor) {
      otherChild = otherChild || paths[end].child != paths[start].child;
      otherSide = otherSide || paths[end].side != paths[start].side;
      ++end;
    }
    if (otherChild && otherSide) {
      for (size_t k = start; k < end; ++k) b_.Append(paths[k]);
    }
    start = end;
  }
}

void Comparison::DropRepeatedPaths() {
  // Identical paths are neighbours after this sort, so comparing with the last one kept removes
  // them all.
  SortPass(SortJob::kPaths, b_, a_, [](const PathRecord& p, const std::vector<PathRecord>& kept) {
    return kept.empty() || !(kept.back() == p);
  });
}

// The previous sort put the child first and scattered the ancestors. Pair needs the paths of an
// ancestor side by side again, so everything is kept and just reordered.
void Comparison::Regroup() {
  SortPass(SortJob::kRegroup, a_, a_, [](const PathRecord&, const std::vector<PathRecord>&) {
    return true;
  });
}

void Comparison::Pair() {
  entriesB_.Clear();
  // The (child, side, generation) ends of every pair made: an ancestral couple reaches the
  // same two ends and gives one entry.
  using End = std::tuple<int, int, int>;
  std::set<std::pair<End, End>> made;
  const std::vector<PathRecord>& paths = a_.records;
  int serial = 0;
  for (size_t start = 0; start < paths.size();) {
    size_t end = start;
    while (end < paths.size() && paths[end].ancestor == paths[start].ancestor) ++end;
    for (size_t i = start; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) {
        const PathRecord& x = paths[i];
        const PathRecord& y = paths[j];
        // Paths through the same child already meet in that child, so the ancestor above adds no
        // relationship of its own. Paths of one side belong to the same person.
        if (x.child == y.child || x.side == y.side) continue;
        if (entriesB_.records.size() >= static_cast<size_t>(kMaxLineageRecords)) return;
        End ex{x.child, x.side, x.generation}, ey{y.child, y.side, y.generation};
        // The ends are put in a fixed order so that a pair met the other way round is recognised
        // as the same.
        if (ey < ex) std::swap(ex, ey);
        // For full siblings 16 and 17, father and mother both give the ends (16, 1, 1) and (17, 2,
        // 1), so the second parent is skipped and uses up no serial number.
        if (!made.insert({ex, ey}).second) continue;
        // On equal distances x is taken, the path that comes first in the group.
        const PathRecord& nearer = y.generation < x.generation ? y : x;
        entriesB_.Append(RelationshipEntry{nearer.generation, nearer.side,
                                           std::abs(x.generation - y.generation), ++serial});
      }
    }
    start = end;
  }
}

// Double first cousins arrive with two entries of nearer 2 and difference 0, one for each pair of
// grandparents. The sort makes them neighbours and the second is dropped.
void Comparison::Rank() {
  SortPass(SortJob::kRanking, entriesB_, entriesA_,
           [](const RelationshipEntry& e, const std::vector<RelationshipEntry>& kept) {
             // Cousins of one degree are named once; direct lines, siblings, uncles and
             // nephews keep every entry for the display to tell apart.
             return e.nearer < 2 || kept.empty() || kept.back().nearer != e.nearer ||
                    kept.back().difference != e.difference;
           });
}

LineageResult Comparison::Run(int person1, int person2) {
  LineageResult result;
  // One person is not related to itself, whatever loops its pedigree has.
  if (person1 == person2) return result;
  const int code = sort_.Sort(
      SortJob::kLineage, kLineageRecordSize,
      [&] {
        Collect(person1, 1);
        if (!cancelled_) Collect(person2, 2);
      },
      [&] {
        // After a cancel the sorted records are read out and discarded, so no relationship is
        // derived from a partial collection.
        if (cancelled_) {
          uint8_t r[kLineageRecordSize];
          while (sort_.Return(r)) {
          }
          return;
        }
        CommonAncestors();
      });
  // Set before the outcome is decided, so failed and cancelled runs report the count as well.
  result.recordsReleased = released_;
  // The sort code is tested before the cancel flag, so a run with both is reported as a failed
  // sort.
  if (code != sort_code::kOk) {
    result.outcome = LineageOutcome::kSortFailed;
    result.sortCode = code;
    return result;
  }
  if (cancelled_) {
    result.outcome = LineageOutcome::kCancelled;
    return result;
  }
  // The result starts out as kNoRelationship, so the early returns from here on need not set an
  // outcome.
  if (b_.records.empty()) return result;
  DropRepeatedPaths();
  Regroup();
  if (a_.records.empty()) return result;
  Pair();
  Rank();
  if (entriesA_.records.empty()) return result;
  result.outcome = LineageOutcome::kFound;
  result.entries = entriesA_.records;
  return result;
}

}  // namespace

LineageResult CompareLineages(PedigreeSource& pedigree, RecordSort& sort, int person1,
                              int person2, const LineageCancelCheck& cancel) {
  Comparison comparison(pedigree, sort, cancel);
  return comparison.Run(person1, person2);
}

}  // namespace kscrib
