/*
 * Finds, for each relationship named between two persons, a common ancestor and the lines down to
 * both. The lineage comparison gives the distances; the ancestor numbers of A and B are then
 * searched for a pair at those distances. Halving a number gives the child, and flipping its
 * lowest bit gives the other parent.
 */
#include "kscrib/reports/relationship_paths.h"

#include <map>
#include <unordered_map>

#include "kscrib/reports/family_tree.h"

namespace kscrib {

namespace {

// A person's ancestors by number, every path followed, and the numbers of each ancestor.
struct Ancestry {
  std::unordered_map<uint32_t, int> at;
  // An ancestor reached by several paths has several numbers here.
  std::multimap<int, uint32_t> numbersOf;
  Ancestry(ReportSource& source, int person) {
    for (const AncestorSlot& s : AncestorSlots(source, person, kMaxLineageGenerations + 1, true)) {
      at.emplace(s.number, s.person);
      numbersOf.emplace(s.person, s.number);
    }
  }
  int Person(uint32_t number) const {
    auto it = at.find(number);
    return it == at.end() ? 0 : it->second;
  }
};

// The persons from the child of number's ancestor down to the person (number 1).
std::vector<int> LineDown(const Ancestry& a, uint32_t number) {
  std::vector<int> line;
  // Number 13 gives the persons at 6, 3 and 1; number 1 gives an empty line.
  for (number >>= 1; number != 0; number >>= 1) line.push_back(a.Person(number));
  return line;
}

}  // namespace

RelationshipPaths FindRelationshipPaths(ReportSource& source, RecordSort& sort, int a, int b) {
  RelationshipPaths out;
  SourcePedigree pedigree(source);
  const LineageResult result = CompareLineages(pedigree, sort, a, b);
  out.outcome = result.outcome;
  out.sortCode = result.sortCode;
  if (result.outcome != LineageOutcome::kFound) return out;
  const RelationshipLines lines =
      NameRelationships(result.entries, pedigree.Links(a), pedigree.Links(b));
  const Ancestry ofA(source, a), ofB(source, b);
  // Ordered by number, so the lowest fitting number of A wins and the choice does not depend on
  // hash order.
  const std::map<uint32_t, int> byNumberA(ofA.at.begin(), ofA.at.end());
  for (const RelationshipLine& line : lines.lines) {
    const RelationshipEntry& e = result.entries[line.position - 1];
    // Steps from A up to the ancestor: nearer 1, difference 1 and side 1 give dA 1 and dB 2.
    const int dA = e.side == 1 ? e.nearer : e.nearer + e.difference;
    const int dB = e.side == 1 ? e.nearer + e.difference : e.nearer;
    RelationshipPath path;
    path.words = line.words;
    bool found = false;
    for (const auto& [number, person] : byNumberA) {
      if (GenerationOf(number) != dA + 1) continue;
      auto [from, to] = ofB.numbersOf.equal_range(person);
      for (auto it = from; it != to && !found; ++it) {
        const uint32_t other = it->second;
        if (GenerationOf(other) != dB + 1) continue;
        // Lines through the same child already meet one generation lower, so this pair is passed
        // over.
        if (dA > 0 && dB > 0 && ofA.Person(number >> 1) == ofB.Person(other >> 1)) continue;
        found = true;
        path.top = {person};
        // Number 12 pairs with 13. The partner joins the top only when B's line has the same one;
        // otherwise the ancestor stands alone.
        const int partnerA = dA > 0 ? ofA.Person(number ^ 1) : 0;
        if (partnerA != 0 && dB > 0 && partnerA == ofB.Person(other ^ 1)) {
          path.top = number % 2 == 0 ? std::vector<int>{person, partnerA}
                                     : std::vector<int>{partnerA, person};
        }
        path.lineA = LineDown(ofA, number);
        path.lineB = LineDown(ofB, other);
      }
      if (found) break;
    }
    if (found) out.paths.push_back(std::move(path));
  }
  return out;
}

}  // namespace kscrib
