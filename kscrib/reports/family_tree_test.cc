#include "kscrib/reports/family_tree.h"

#include <gtest/gtest.h>

#include "kscrib/reports/relationship_paths.h"
#include "kscrib/reports/report_test_support.h"
#include "platform/batch/memory_files.h"

namespace kscrib {
namespace {

using FamilyTree = testing::ReportFixture;

TEST_F(FamilyTree, AncestorSlotsNumberEachAncestorAndMarkCollapse) {
  BuildFamily();
  // William's parents Peter and Sarah are second cousins' children: Adam and Eve are met
  // through John (numbers 8, 9) and again through Mary (12, 13).
  const std::vector<AncestorSlot> slots = AncestorSlots(source, william, 5);
  std::map<uint32_t, std::pair<int, uint32_t>> got;
  for (const AncestorSlot& s : slots) got[s.number] = {s.person, s.first};
  const std::map<uint32_t, std::pair<int, uint32_t>> want = {
      {1, {william, 1}}, {2, {peter, 2}},  {3, {sarah, 3}}, {4, {john, 4}}, {5, {ann, 5}},
      {6, {tom, 6}},     {7, {mary, 7}},   {8, {adam, 8}},  {9, {eve, 9}},  {14, {adam, 8}},
      {15, {eve, 9}}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(AncestorSlots(source, william, 2).size(), 3u);
  EXPECT_TRUE(AncestorSlots(source, 999, 5).empty());
  EXPECT_EQ(GenerationOf(1), 1);
  EXPECT_EQ(GenerationOf(15), 4);
}

TEST_F(FamilyTree, DescendantsByCoupleInChildOrder) {
  BuildFamily();
  const DescendantTree tree = DescendantTreeOf(source, adam, 10);
  ASSERT_FALSE(tree.nodes.empty());
  const DescendantNode& root = tree.nodes[0];
  EXPECT_EQ(root.person, adam);
  ASSERT_EQ(root.families.size(), 1u);
  EXPECT_EQ(root.families[0].spouse, eve);
  ASSERT_TRUE(root.families[0].marriage.has_value());
  ASSERT_EQ(root.families[0].children.size(), 2u);
  EXPECT_EQ(tree.nodes[root.families[0].children[0]].person, john);
  EXPECT_EQ(tree.nodes[root.families[0].children[1]].person, mary);
  // Peter: two marriages, a child of each, in the order of the marriages.
  const auto peterNode = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                      [&](const DescendantNode& n) { return n.person == peter; });
  ASSERT_NE(peterNode, tree.nodes.end());
  ASSERT_EQ(peterNode->families.size(), 2u);
  EXPECT_EQ(peterNode->families[0].spouse, sarah);
  EXPECT_EQ(peterNode->families[1].spouse, lucy);
  EXPECT_EQ(tree.nodes[peterNode->families[1].children.at(0)].person, george);
  // William descends from Adam through Peter and through Sarah: the second meeting is a
  // repeat.
  int williams = 0, repeats = 0;
  for (const DescendantNode& n : tree.nodes) {
    if (n.person == william) ++williams, repeats += n.repeat;
  }
  EXPECT_EQ(williams, 2);  // under Peter and Sarah, and under Sarah and Peter
  EXPECT_EQ(repeats, 1);
  // One generation: the couple only.
  const DescendantTree one = DescendantTreeOf(source, adam, 1);
  EXPECT_EQ(one.nodes.size(), 1u);
  EXPECT_EQ(one.nodes[0].families.size(), 1u);
  EXPECT_TRUE(DescendantTreeOf(source, adam, 10, 3).cut);
}

TEST_F(FamilyTree, RelationshipPathsGoThroughTheCommonCouple) {
  BuildFamily();
  platform::batch::MemoryFileSystem work;
  RecordSort sort(work);
  // Peter and Sarah are first cousins through Adam and Eve.
  const RelationshipPaths r = FindRelationshipPaths(source, sort, peter, sarah);
  ASSERT_EQ(r.outcome, LineageOutcome::kFound);
  ASSERT_EQ(r.paths.size(), 1u);
  EXPECT_EQ(r.paths[0].top, (std::vector<int>{adam, eve}));
  EXPECT_EQ(r.paths[0].lineA, (std::vector<int>{john, peter}));
  EXPECT_EQ(r.paths[0].lineB, (std::vector<int>{mary, sarah}));
  EXPECT_EQ(r.paths[0].words.Text(), "1ST COUSIN");
  // A direct line: Adam is William's great grandfather along two lines.
  const RelationshipPaths direct = FindRelationshipPaths(source, sort, adam, william);
  ASSERT_EQ(direct.outcome, LineageOutcome::kFound);
  ASSERT_FALSE(direct.paths.empty());
  EXPECT_EQ(direct.paths[0].top, (std::vector<int>{adam}));
  EXPECT_TRUE(direct.paths[0].lineA.empty());
  EXPECT_EQ(direct.paths[0].lineB.back(), william);
  EXPECT_EQ(FindRelationshipPaths(source, sort, lucy, tom).outcome,
            LineageOutcome::kNoRelationship);
}

}  // namespace
}  // namespace kscrib
