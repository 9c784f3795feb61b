/*
 * Dispatches Alt-F7 through the frame's hot keys over a database holding a mother and her son. It
 * checks the relationship shown, then that leaving the screen yields the no-op code and no work
 * file.
 */
#include <gtest/gtest.h>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/relationship/record_sort.h"

namespace kscrib::frame_testing {
namespace {

TEST_F(FrameTest, AltF7NamesARelationshipOfTheOpenDatabase) {
  ReadyDatabase();
  frame().OpenEverything();
  Persons& persons = frame().database().parts()->persons();
  PersonRecord r = PersonRecord::NewPerson();
  r.name = ComposeName("Gray", "Ann");
  r.sex = kSexFemale;
  const int mother = persons.Add().number;
  persons.Write(mother, r);
  // The same record is used again for the son, so every field that differs has to be set anew; the
  // mother's number is the link the screen has to find.
  r.name = ComposeName("Gray", "Tom");
  r.sex = kSexMale;
  r.mother = static_cast<int16_t>(mother);
  const int son = persons.Add().number;
  persons.Write(son, r);

  hm().Type("P" + std::to_string(mother) + "\r" + std::to_string(son) + "\rY");
  Key code = code::kAltF7;
  EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
  EXPECT_TRUE(ScreenHas("Ann GRAY (#1) is the")) << hm().Screen();
  EXPECT_EQ(At(1, 4, "      MOTHER"), "      MOTHER");
  EXPECT_TRUE(ScreenHas("of Tom GRAY (#2)"));

  hm().Type("Q");
  // Set again because a finished dispatch overwrites it with the no-op code.
  code = code::kAltF7;
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(code, code::kNoOp);
  EXPECT_FALSE(hm().files.FileExists(kSortWorkFileName));
}

}  // namespace
}  // namespace kscrib::frame_testing
