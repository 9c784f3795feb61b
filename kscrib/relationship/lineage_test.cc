#include "kscrib/relationship/lineage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kscrib/persons/pedigree_table.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

constexpr uint8_t M = kSexMale, F = kSexFemale, U = kSexNotGiven;

// A relationship as the result shows it: N, D and, where the words depend on it, the side.
using Shown = std::tuple<int, int, int>;

Shown AsShown(int n, int d, int side) { return {n, d, n < 2 && d > 0 ? side : 0}; }

// Independent of the comparison: every path up from each person (up to 23 generations,
// parents of deleted persons not followed); two paths from the two persons that reach one
// ancestor through different children give (shorter length, difference).
std::set<Shown> ExpectedRelationships(PedigreeTable& t, int p1, int p2) {
  struct Path {
    int ancestor, child, length;
  };
  auto paths = [&t](int person) {
    std::vector<Path> out;
    std::function<void(int, int, int)> up = [&](int p, int child, int length) {
      out.push_back({p, child, length});
      if (length == kMaxLineageGenerations || !t.Links(p).InUse()) return;
      for (int parent : {t.Links(p).father, t.Links(p).mother}) {
        if (parent > 0 && parent < kFirstUnfollowedPerson && t.Links(parent).record) {
          up(parent, p, length + 1);
        }
      }
    };
    up(person, 0, 0);
    return out;
  };
  std::set<Shown> expected;
  if (p1 == p2) return expected;
  for (const Path& a : paths(p1)) {
    for (const Path& b : paths(p2)) {
      if (a.ancestor != b.ancestor || a.child == b.child) continue;
      expected.insert(AsShown(std::min(a.length, b.length), std::abs(a.length - b.length),
                              a.length < b.length ? 1 : 2));
    }
  }
  return expected;
}

std::set<Shown> ShownRelationships(const LineageResult& r) {
  std::set<Shown> shown;
  for (const RelationshipEntry& e : r.entries) shown.insert(AsShown(e.nearer, e.difference, e.side));
  return shown;
}

class LineageTest : public ::testing::Test {
 protected:
  LineageResult Compare(int p1, int p2, const LineageCancelCheck& cancel = nullptr) {
    return CompareLineages(t_, sort_, p1, p2, cancel);
  }
  std::vector<std::string> Words(int p1, int p2) {
    const LineageResult r = Compare(p1, p2);
    std::vector<std::string> out;
    for (const RelationshipLine& l : NameRelationships(r.entries, t_[p1], t_[p2]).lines) {
      out.push_back(l.words.Text());
    }
    return out;
  }

  // Counts the work files the sorts create.
  struct CountingFiles : testing::NoSyncFileSystem {
    int Create(const std::string& path, platform::FileHandle* h) override {
      ++created;
      return NoSyncFileSystem::Create(path, h);
    }
    int created = 0;
  };

  testing::TempDir tmp_;
  CountingFiles fs_;
  RecordSort sort_{fs_, tmp_ / kSortWorkFileName};
  PedigreeTable t_;
};

using Entries = std::vector<RelationshipEntry>;

TEST_F(LineageTest, ExamplesOfCloseRelationships) {
  const int gf = t_.Add(M), gm = t_.Add(F);
  const int father = t_.Add(M, gf, gm), mother = t_.Add(F);
  const int p1 = t_.Add(M, father, mother), p2 = t_.Add(F, father, mother);
  const int other = t_.Add(F), half = t_.Add(M, father, other);

  // Full siblings: the father and mother give one entry.
  EXPECT_EQ(Compare(p1, p2).entries, (Entries{{1, 1, 0, 1}}));
  EXPECT_EQ(Words(p1, p2), (std::vector<std::string>{"BROTHER"}));
  // Half siblings: one common parent, one entry.
  EXPECT_EQ(Compare(p1, half).entries, (Entries{{1, 1, 0, 1}}));
  EXPECT_EQ(Words(half, p2), (std::vector<std::string>{"HALF-BROTHER"}));
  // Person 2 is person 1's grandfather: person 2's own record is the nearer path.
  EXPECT_EQ(Compare(p1, gf).entries, (Entries{{0, 2, 2, 1}}));
  EXPECT_EQ(Words(p1, gf), (std::vector<std::string>{"GRANDSON"}));
  EXPECT_EQ(Words(gm, p2), (std::vector<std::string>{"GRANDMOTHER"}));
  // Not related: an in-law.
  const LineageResult none = Compare(mother, gf);
  EXPECT_EQ(none.outcome, LineageOutcome::kNoRelationship);
  EXPECT_TRUE(none.entries.empty());
}

TEST_F(LineageTest, DoubleFirstCousinsAndCousinsWhoAreAlsoSecondCousins) {
  // Two brothers married to two sisters.
  const int g1 = t_.Add(M), g2 = t_.Add(F), h1 = t_.Add(M), h2 = t_.Add(F);
  const int a = t_.Add(M, g1, g2), c = t_.Add(M, g1, g2);
  const int b = t_.Add(F, h1, h2), d = t_.Add(F, h1, h2);
  const int p1 = t_.Add(M, a, b), p2 = t_.Add(F, c, d);
  const LineageResult r = Compare(p1, p2);
  EXPECT_EQ(r.outcome, LineageOutcome::kFound);
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_EQ(r.entries[0].nearer, 2);
  EXPECT_EQ(r.entries[0].difference, 0);
  const RelationshipLines lines = NameRelationships(r.entries, t_[p1], t_[p2]);
  EXPECT_EQ(lines.lines.size(), 1u);
  EXPECT_FALSE(lines.Numbered());

  // First cousins whose mothers are also second cousins of each other.
  const int k = t_.Add(M), k1 = t_.Add(F, k), k2 = t_.Add(F, k);
  const int m1 = t_.Add(F, 0, k1), m2 = t_.Add(F, 0, k2);
  const int q = t_.Add(M, g1, g2), s = t_.Add(M, g1, g2);
  const int x = t_.Add(M, q, m1), y = t_.Add(F, s, m2);
  EXPECT_EQ(Words(x, y), (std::vector<std::string>{"1ST COUSIN", "2ND COUSIN"}));
}

TEST_F(LineageTest, ACoupleWhoseMembersLeadToDifferentRelationshipsKeepsBoth) {
  // F and M have P1; F and X have P2; X is M's daughter: P1 is P2's half-brother and uncle.
  for (bool fatherFirst : {true, false}) {
    SCOPED_TRACE(fatherFirst ? "father numbered first" : "mother numbered first");
    PedigreeTable t;
    int f = 0, m = 0;
    if (fatherFirst) {
      f = t.Add(M);
      m = t.Add(F);
    } else {
      m = t.Add(F);
      f = t.Add(M);
    }
    const int x = t.Add(F, 0, m);
    const int p1 = t.Add(M, f, m), p2 = t.Add(M, f, x);
    const LineageResult r = CompareLineages(t, sort_, p1, p2);
    std::vector<std::string> words;
    for (const RelationshipLine& l : NameRelationships(r.entries, t[p1], t[p2]).lines) {
      words.push_back(l.words.Text());
    }
    EXPECT_EQ(words, (std::vector<std::string>{"HALF-BROTHER", "UNCLE"}));
  }
}

TEST_F(LineageTest, APersonWhoIsBothUncleAndNephewOfTheOtherKeepsBothLines) {
  const int g = t_.Add(M), w = t_.Add(F);
  const int r = t_.Add(F, 0, w), q = t_.Add(M, g);
  const int p1 = t_.Add(M, q, w), p2 = t_.Add(F, g, r);
  // Entries of one N and D come in the order they were made.
  EXPECT_THAT(Words(p1, p2), ::testing::UnorderedElementsAre("UNCLE", "NEPHEW"));
  EXPECT_THAT(Words(p2, p1), ::testing::UnorderedElementsAre("AUNT", "NIECE"));
}

TEST_F(LineageTest, TheSamePersonTwiceIsNoRelationshipEvenInACollapsedPedigree) {
  const int a = t_.Add(M), b = t_.Add(F, a), c = t_.Add(M, a);
  const int p = t_.Add(M, c, b);  // parents are half-siblings
  for (int person : {a, p}) {
    const LineageResult r = Compare(person, person);
    EXPECT_EQ(r.outcome, LineageOutcome::kNoRelationship);
    EXPECT_TRUE(r.entries.empty());
  }
}

TEST_F(LineageTest, AncestorsBeyond23GenerationsAreNotConsidered) {
  int top = t_.Add(M);
  std::vector<int> line{top};
  for (int g = 0; g < 25; ++g) line.push_back(t_.Add(M, line.back()));
  const int bottom = line.back();
  EXPECT_EQ(Compare(bottom, line[25 - 23]).entries, (Entries{{0, 2, 23, 1}}));
  EXPECT_EQ(Words(bottom, line[25 - 23]), (std::vector<std::string>{"21ST GREAT GRANDSON"}));
  EXPECT_EQ(Compare(bottom, line[25 - 24]).outcome, LineageOutcome::kNoRelationship);
}

TEST_F(LineageTest, ADeletedPersonIsRecordedButItsParentsAreNotFollowed) {
  const int g = t_.Add(M), a = t_.Add(M, g), b = t_.Add(M, g);
  const int p1 = t_.Add(M, a), p2 = t_.Add(M, b);
  EXPECT_EQ(Words(p1, p2), (std::vector<std::string>{"1ST COUSIN"}));
  t_[a].deleted = true;
  EXPECT_EQ(Compare(p1, p2).outcome, LineageOutcome::kNoRelationship);
  EXPECT_EQ(Words(p1, g), (std::vector<std::string>{}));
  EXPECT_EQ(Words(p1, a), (std::vector<std::string>{"SON"}));
}

TEST_F(LineageTest, APedigreeThatLoopsThroughBadDataEndsAndNamesWhatItFound) {
  const int f = t_.Add(M), m = t_.Add(F);
  const int p1 = t_.Add(M, f, m), p2 = t_.Add(F, f, m);
  t_[f].father = p1;  // p1 is his own grandfather
  t_[m].mother = p2;
  // Within the 23 generations the loop is walked again and again: p1 is also p2's
  // grandfather, great-grandfather's brother ...
  const LineageResult r = Compare(p1, p2);
  EXPECT_EQ(r.outcome, LineageOutcome::kFound);
  EXPECT_GT(r.recordsReleased, 23);
  EXPECT_LE(r.entries.size(), static_cast<size_t>(kMaxLineageRecords));
  EXPECT_TRUE(ShownRelationships(r).count(AsShown(1, 0, 0)));  // the siblings they are
  EXPECT_EQ(Words(p1, p2).front(), "GRANDFATHER");
}

TEST_F(LineageTest, ManyPathsStopAtTheTablesCapacity) {
  // Ten generations in which everyone is a child of the same couple of the generation
  // above: every ancestor is reached on hundreds of paths.
  std::vector<int> gen{t_.Add(M), t_.Add(F)};
  for (int g = 0; g < 10; ++g) {
    std::vector<int> next;
    for (int k = 0; k < 4; ++k) next.push_back(t_.Add(k % 2 ? F : M, gen[0], gen[1]));
    gen = next;
  }
  const int p1 = t_.Add(M, gen[0], gen[1]), p2 = t_.Add(F, gen[2], gen[3]);
  const LineageResult r = Compare(p1, p2);
  EXPECT_EQ(r.outcome, LineageOutcome::kFound);
  EXPECT_LE(r.entries.size(), static_cast<size_t>(kMaxLineageRecords));
  ASSERT_FALSE(r.entries.empty());
  EXPECT_EQ(r.entries[0].nearer, 2);  // first cousins, the closest
  EXPECT_EQ(r.entries[0].difference, 0);
}

TEST_F(LineageTest, TheCancelCheckStopsTheCollectionAndSide2IsNotCollected) {
  std::vector<int> gen{t_.Add(M), t_.Add(F)};
  for (int g = 0; g < 12; ++g) gen = {t_.Add(M, gen[0], gen[1]), t_.Add(F, gen[0], gen[1])};
  int checks = 0;
  const LineageResult r = Compare(gen[0], gen[1], [&] { return ++checks == 5; });
  EXPECT_EQ(r.outcome, LineageOutcome::kCancelled);
  EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(checks, 5);

  int all = 0;
  EXPECT_EQ(Compare(gen[0], gen[1], [&] { return ++all, false; }).outcome, LineageOutcome::kFound);
  EXPECT_GT(all, 5);
}

TEST_F(LineageTest, APass1SortFailureEndsWithItsCode) {
  const int a = t_.Add(M), b = t_.Add(M, a), c = t_.Add(M, a);
  sort_.SetFreeHeap(0);
  const LineageResult r = Compare(b, c);
  EXPECT_EQ(r.outcome, LineageOutcome::kSortFailed);
  EXPECT_EQ(r.sortCode, sort_code::kNotEnoughMemory);
  EXPECT_TRUE(r.entries.empty());
}

// A family of six generations: full and half siblings, double first cousins, a cousin
// marriage whose children have an uncle who is also a cousin, great-grand relations,
// cousins removed, in-laws who are not related, brothers with a mother and no father, and
// persons of each sex and of sex not given.
void BuildFamily(PedigreeTable& t) {
  const int g1 = t.Add(M), g2 = t.Add(F), h1 = t.Add(M), h2 = t.Add(F), k1 = t.Add(M),
            k2 = t.Add(F), o = t.Add(F);
  const int a = t.Add(M, g1, g2), c = t.Add(F, g1, g2), e = t.Add(M, g1, g2);
  const int b = t.Add(F, h1, h2), d = t.Add(M, h1, h2), l = t.Add(F, k1, k2);
  const int q = t.Add(M, g1, o);  // half-brother of a, c, e
  const int z = t.Add(F);
  const int p1 = t.Add(M, a, b), p2 = t.Add(F, a, b);  // full siblings
  const int p3 = t.Add(F, d, c);                       // double first cousin of p1, p2
  const int p4 = t.Add(M, e, l), p5 = t.Add(U, e, l), p8 = t.Add(F, e, l);
  const int p6 = t.Add(U, q);
  const int p7 = t.Add(M, a, z);  // half-brother of p1
  const int y1 = t.Add(M, 0, c), y2 = t.Add(M, 0, c);
  const int r1 = t.Add(M, p1, p8), r2 = t.Add(F, p1, p8);  // children of first cousins
  const int u = t.Add(M), s1 = t.Add(F, u, p3);
  const int v = t.Add(F), t1 = t.Add(M, r1, v), t2 = t.Add(U, 0, s1);
  const int w1 = t.Add(F, t1), w2 = t.Add(M, y1);
  (void)p2, (void)p4, (void)p5, (void)p6, (void)p7, (void)y2, (void)r2, (void)t2, (void)w1,
      (void)w2;
}

// Seeded random pedigrees with heavy collapse: parents drawn from the generation above.
void BuildRandomFamily(PedigreeTable& t, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int> above;
  for (int k = 0; k < 6; ++k) above.push_back(t.Add(k % 2 ? F : M));
  for (int g = 0; g < 6; ++g) {
    std::vector<int> gen;
    for (int k = 0; k < 8; ++k) {
      const int father = rng() % 5 ? above[rng() % above.size()] : 0;
      const int mother = rng() % 5 ? above[rng() % above.size()] : 0;
      gen.push_back(t.Add(static_cast<uint8_t>(rng() % 2 ? M : F), father, mother));
    }
    above = gen;
  }
}

TEST_F(LineageTest, EveryPairOfAGeneratedFamilyMatchesAnIndependentCount) {
  struct Run {
    const char* name;
    std::function<void(PedigreeTable&)> build;
    int64_t heap;
  };
  // 2406 bytes of heap leave three 128-byte buffers: the larger comparisons go through the
  // work file.
  const Run runs[] = {{"family", BuildFamily, kSortHeapBudget},
                      {"family through the work file", BuildFamily, 2406},
                      {"random 1", [](PedigreeTable& t) { BuildRandomFamily(t, 1); }, kSortHeapBudget},
                      {"random 2", [](PedigreeTable& t) { BuildRandomFamily(t, 2); }, kSortHeapBudget}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    PedigreeTable t;
    run.build(t);
    sort_.SetFreeHeap(run.heap);
    fs_.created = 0;
    for (int p1 = 1; p1 <= t.Count(); ++p1) {
      for (int p2 = 1; p2 <= t.Count(); ++p2) {
        const LineageResult r = CompareLineages(t, sort_, p1, p2);
        const std::set<Shown> expected = ExpectedRelationships(t, p1, p2);
        ASSERT_EQ(ShownRelationships(r), expected) << p1 << " and " << p2;
        ASSERT_EQ(r.outcome == LineageOutcome::kFound, !expected.empty());
        if (expected.size() <= static_cast<size_t>(kMaxRelationshipEntriesShown)) {
          ASSERT_EQ(NameRelationships(r.entries, t[p1], t[p2]).lines.size(), expected.size());
        }
      }
    }
    EXPECT_EQ(fs_.created > 0, run.heap < kSortHeapBudget);
  }
}

TEST_F(LineageTest, TheGeneratedFamilyNamesItsRelationships) {
  BuildFamily(t_);
  struct Case {
    int p1, p2;
    std::vector<std::string> words;
  };
  // Numbers as BuildFamily gives them.
  const int a = 8, c = 9, d = 12, q = 14, p1 = 16, p2 = 17, p3 = 18, p4 = 19, p5 = 20, p7 = 23,
            y1 = 24, y2 = 25, r1 = 26, u = 28, s1 = 29, t1 = 31, w1 = 33;
  const Case cases[] = {
      {p1, p2, {"BROTHER"}},
      {p7, p1, {"HALF-BROTHER"}},
      {p1, p3, {"1ST COUSIN"}},  // double first cousins: one line
      {y1, y2, {"BROTHER"}},
      {q, a, {"HALF-BROTHER"}},
      {p4, r1, {"UNCLE", "1ST COUSIN ONCE REMOVED"}},
      {p5, r1, {"UNCLE/AUNT", "1ST COUSIN ONCE REMOVED"}},
      {r1, p4, {"NEPHEW", "1ST COUSIN ONCE REMOVED"}},
      {c, p1, {"AUNT"}},
      {w1, a, {"2ND GREAT GRANDDAUGHTER", "2ND GREAT NIECE"}},  // r1's mother is a's niece
      {t1, p3, {"1ST COUSIN TWICE REMOVED"}},
      {u, p1, {}},  // an in-law
      {d, s1, {"GRANDFATHER"}},
  };
  for (const Case& k : cases) EXPECT_EQ(Words(k.p1, k.p2), k.words) << k.p1 << " " << k.p2;
}

}  // namespace
}  // namespace kscrib
