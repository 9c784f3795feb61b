#include <gtest/gtest.h>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

TEST_F(FrameTest, ShiftF5PrintsAnAhnentafelChartOfTheOpenDatabase) {
  ReadyDatabase();
  frame().OpenEverything();
  Persons& persons = frame().database().parts()->persons();
  PersonRecord r = PersonRecord::NewPerson();
  r.name = ComposeName("Gray", "Ann");
  const int mother = persons.Add().number;
  persons.Write(mother, r);
  r.name = ComposeName("Gray", "Tom");
  r.mother = static_cast<int16_t>(mother);
  const int son = persons.Add().number;
  persons.Write(son, r);
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));

  hm().Type("P" + std::to_string(son) + "\r");
  uint8_t code = code::kShiftF5;
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  EXPECT_TRUE(ScreenHas("<<< PRINTER AHNE"));
  EXPECT_TRUE(ScreenHas("     3 #  1 Ann GRAY")) << hm().Screen();
  hm().Type("Q");
  code = code::kShiftF5;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  frame().output().channel.Close();
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_NE(doc.find("AHNENTAFEL CHART FOR TOM GRAY"), std::string::npos) << doc;
  EXPECT_NE(doc.find("         1 Tom GRAY (#2) born ____.\r\n"), std::string::npos);
  EXPECT_NE(doc.find("         3 Ann GRAY (#1) born ____.\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kscrib::frame_testing
