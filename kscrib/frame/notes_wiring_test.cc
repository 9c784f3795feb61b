#include <gtest/gtest.h>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib::frame_testing {
namespace {

TEST_F(FrameTest, AltHWritesTheNotesAtTheEndOfThePersonEditAndMarksThePerson) {
  ReadyDatabase();
  frame().OpenEverything();
  Persons& persons = frame().database().parts()->persons();
  // From the status screen: U, A)dd, a surname, Alt-H in the next field, a note, F10 and Q
  // out of the editor, F10 to end the form.
  hm().Type("UAGray\r");
  hm().Key(platform::AltLetter('H'));
  hm().Type("Came over in 1850.");
  hm().Ext(platform::scan::kF10);
  hm().Type("Q");
  hm().Ext(platform::scan::kF10);
  uint8_t code = 0;
  EXPECT_FALSE(Piece([&] { frame().StatusScreen(code); }));
  EXPECT_EQ(testing::ReadAll(data_ + "HISTORY/K1.KSN"), "Came over in 1850.\r\n");
  EXPECT_EQ(At(4, 5, "H"), "H") << hm().Screen();
  PersonRecord back;
  ASSERT_TRUE(persons.Read(1, back));
  EXPECT_NE(back.flags & person_flag::kHistoryNote, 0);
  EXPECT_FALSE(frame().notes().Loaded());
}

}  // namespace
}  // namespace kscrib::frame_testing
