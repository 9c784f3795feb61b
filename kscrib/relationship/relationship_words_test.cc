/*
 * Checks the relationship wording on hand-made entries and people, without a screen or a pedigree.
 * Entries are written as nearer distance, side, difference and a fourth value that the wording
 * does not read. The first tests cover single words and phrases, and the last one covers how a
 * list of entries becomes numbered lines.
 */
#include "kscrib/relationship/relationship_words.h"

#include <gtest/gtest.h>

namespace kscrib {
namespace {

PersonLinks Person(uint8_t sex, int father = 0, int mother = 0) {
  PersonLinks p;
  p.record = true;
  p.sex = sex;
  p.father = father;
  p.mother = mother;
  return p;
}

TEST(RelationshipWordsTest, OrdinalAndTimesTables) {
  // Runs to 23, the highest ordinal NameRelationship asks for, and so covers both the TH endings
  // of 11 to 13 and the return of ST, ND and RD after 20.
  const char* ordinals[] = {"1ST",  "2ND",  "3RD",  "4TH",  "5TH",  "6TH",  "7TH",  "8TH",
                            "9TH",  "10TH", "11TH", "12TH", "13TH", "14TH", "15TH", "16TH",
                            "17TH", "18TH", "19TH", "20TH", "21ST", "22ND", "23RD"};
  for (int i = 1; i <= 23; ++i) EXPECT_EQ(Ordinal(i), ordinals[i - 1]);
  EXPECT_EQ(Times(1), "ONCE");
  EXPECT_EQ(Times(2), "TWICE");
  EXPECT_EQ(Times(3), "3");
  EXPECT_EQ(Times(23), "23");
}

TEST(RelationshipWordsTest, WordsForEachDistanceSideAndSex) {
  struct Case {
    int n, s, d;
    uint8_t sex;
    const char* text;
  };
  // The ordinals are offsets of the distances: difference 23 in direct descent gives 23 - 2 =
  // 21ST, and nearer distance 23 gives 23 - 1 = 22ND COUSIN. Siblings are left to the next test
  // because their word also depends on the parents.
  const Case cases[] = {
      {0, 1, 1, kSexMale, "FATHER"},
      {0, 1, 1, kSexNotGiven, "PARENT"},
      {0, 1, 2, kSexFemale, "GRANDMOTHER"},
      {0, 2, 2, kSexMale, "GRANDSON"},
      {0, 2, 3, kSexNotGiven, "GREAT GRANDCHILD"},
      {0, 1, 4, kSexMale, "2ND GREAT GRANDFATHER"},
      {0, 2, 23, kSexMale, "21ST GREAT GRANDSON"},
      {0, 2, 1, kSexFemale, "DAUGHTER"},
      {1, 1, 1, kSexMale, "UNCLE"},
      {1, 1, 1, kSexNotGiven, "UNCLE/AUNT"},
      {1, 2, 1, kSexFemale, "NIECE"},
      {1, 2, 1, kSexNotGiven, "NEPHEW/NIECE"},
      {1, 1, 2, kSexFemale, "GREAT AUNT"},
      {1, 1, 3, kSexMale, "1ST GREAT UNCLE"},
      {1, 2, 5, kSexMale, "3RD GREAT NEPHEW"},
      {2, 1, 0, kSexFemale, "1ST COUSIN"},
      {3, 2, 1, kSexMale, "2ND COUSIN ONCE REMOVED"},
      {2, 1, 2, kSexNotGiven, "1ST COUSIN TWICE REMOVED"},
      {2, 1, 3, kSexMale, "1ST COUSIN 3 TIMES REMOVED"},
      {23, 1, 0, kSexMale, "22ND COUSIN"},
  };
  for (const Case& c : cases) {
    const RelationshipEntry e{c.n, c.s, c.d, 1};
    // Person 2 is male in every case, so a word that followed the wrong person's sex would fail on
    // the female and not-given rows.
    EXPECT_EQ(NameRelationship(e, Person(c.sex), Person(kSexMale)).Text(), c.text)
        << c.n << "," << c.s << "," << c.d;
  }
}

TEST(RelationshipWordsTest, SiblingsAreHalfUnlessBothParentNumbersAgree) {
  const RelationshipEntry sibling{1, 1, 0, 1};
  struct Case {
    PersonLinks p1, p2;
    const char* text;
  };
  // The half cases differ in one parent each, first the mother and then the father. In the first
  // two rows the sexes are opposite, which shows that the word follows person 1.
  const Case cases[] = {
      {Person(kSexMale, 5, 6), Person(kSexFemale, 5, 6), "BROTHER"},
      {Person(kSexFemale, 5, 6), Person(kSexMale, 5, 7), "HALF-SISTER"},
      {Person(kSexNotGiven, 4, 6), Person(kSexMale, 5, 6), "HALF-SIBLING"},
      // No recorded father on either side counts as the same father.
      {Person(kSexMale, 0, 6), Person(kSexMale, 0, 6), "BROTHER"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameRelationship(sibling, c.p1, c.p2).Text(), c.text);
}

TEST(RelationshipWordsTest, LinesNameEachRelationshipOnceAndAreNumberedOnlyWhenTwoOrMore) {
  const PersonLinks p1 = Person(kSexMale), p2 = Person(kSexFemale);
  // Two entries of one relationship: one line, not numbered.
  RelationshipLines one = NameRelationships({{0, 2, 2, 1}, {0, 2, 2, 2}}, p1, p2);
  // The two entries differ only in their fourth value, which does not make them separate
  // relationships.
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_FALSE(one.Numbered());
  EXPECT_EQ(RelationshipLineText(one.lines[0], one.Numbered()), "      GRANDSON");

  // Uncle and nephew at once keep both lines; a repeated uncle entry after them does not.
  RelationshipLines two =
      NameRelationships({{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 1, 1, 3}, {2, 1, 1, 4}}, p1, p2);
  // The first two differ in side and both stay; the third repeats the first and goes.
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_TRUE(two.Numbered());
  EXPECT_EQ(RelationshipLineText(two.lines[0], true), "       1) UNCLE");
  EXPECT_EQ(RelationshipLineText(two.lines[1], true), "       2) NEPHEW");
  // Still number 4, its place among the entries, although it is the third line.
  EXPECT_EQ(RelationshipLineText(two.lines[2], true), "       4) 1ST COUSIN ONCE REMOVED");

  // Only the first 19 entries are looked at.
  std::vector<RelationshipEntry> many;
  // Distances run from 2 to 10 with differences 0 to 2, and no pair occurs twice. The cut to 19
  // lines therefore comes from the limit and not from dropped repeats.
  for (int k = 0; k < 25; ++k) many.push_back({2 + k / 3, 1, k % 3, k + 1});
  RelationshipLines shown = NameRelationships(many, p1, p2);
  EXPECT_EQ(shown.lines.size(), 19u);
  EXPECT_EQ(shown.lines.back().position, 19);
}

}  // namespace
}  // namespace kscrib
