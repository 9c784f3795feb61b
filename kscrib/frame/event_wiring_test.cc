// The event forms as the frame wires them: Alt keys in the person edit form open the forms
// over the person being edited, the records reach the files, and the database checks clean.
#include <gtest/gtest.h>

#include <sstream>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

constexpr uint8_t kAltScanC = 46, kAltScanB = 48, kF10Scan = 68;

class EventFrameTest : public FrameTest {
 protected:
  void ExpectVerifyClean() {
    std::ostringstream out, err;
    platform::PosixFileSystem fs;
    EXPECT_EQ(kscrutil::Verify(data_, fs, out, err), 0) << out.str();
  }
  // A new run of the program, typing keys on the status screen.
  void Restart(const std::string& keys) {
    NewMachine();
    TitleKeys();
    hm().Type(keys);
    ASSERT_FALSE(RunToEnd());
  }
};

TEST_F(EventFrameTest, AltKeysOfTheEditFormStoreEventsThatTwoPersonsShare) {
  ReadyDatabase();
  TitleKeys();
  // Person 1: a christening from the surname field, a burial in a new cemetery.
  hm().Type("UADoe");
  hm().Ext(kAltScanC);
  hm().Type("A1801\rDE\r\r\r\rQ");
  hm().Ext(kAltScanB);
  hm().Type("AOak Hill\rYOH\r\r\r\rDoe\rJane");
  hm().Ext(kF10Scan);
  hm().Type("Q");
  hm().Ext(kF10Scan);
  // Person 2: buried in the same cemetery, found by its letters.
  hm().Type("ARoe");  // A as the first key after an Add adds at once
  hm().Ext(kAltScanB);
  hm().Type("Aoak\rY");
  hm().Ext(kF10Scan);
  hm().Type("Q");
  hm().Ext(kF10Scan);
  hm().Type("QQ");  // the browse level, the person screen
  hm().Type("QN");  // the exit, scratch pad not saved
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  ExpectVerifyClean();

  // After a restart the first shows the christening mark and the cemetery.
  Restart("UP");
  EXPECT_EQ(At(45, 5, "1"), "1");
  EXPECT_EQ(At(2, 5, "C"), "C");
  EXPECT_EQ(At(13, 12, "Oak Hill Cemetery"), "Oak Hill Cemetery");
  EXPECT_FALSE(frame().context().eventFormOpen);
}

TEST_F(EventFrameTest, DeletingAParentClearsTheChildAndTheDatabaseChecksClean) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UADad");
  hm().Ext(kF10Scan);
  hm().Type("AKid");
  hm().Ext(81);  // PgDn: the father field
  hm().Type("1");
  hm().Ext(kF10Scan);
  hm().Type("PDY");  // the father: delete, yes
  hm().Type("QQQN");
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  ExpectVerifyClean();

  Restart("U");
  EXPECT_EQ(At(45, 5, "2"), "2");
  EXPECT_EQ(At(13, 14, "    "), "    ");  // no father any more
  EXPECT_EQ(At(59, 1, "1   "), "1   ");  // one person in use
}

TEST_F(EventFrameTest, AlternateDisplayShowsAnotherPersonAndLeavesTheCurrentOne) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UAAnn");
  hm().Ext(kF10Scan);
  hm().Type("ABob");
  hm().Ext(kF10Scan);
  hm().Ext(65);  // F7
  hm().Type("P1\r");
  ASSERT_FALSE(RunToEnd());
  EXPECT_TRUE(ScreenHas("<<< ALTERNATE PERSON DISPLAY SCREEN >>>"));
  EXPECT_EQ(At(45, 5, "1"), "1");
  EXPECT_EQ(At(13, 6, "ANN"), "ANN");  // the surname, in capitals on the screen
  EXPECT_EQ(frame().database().parts()->personScreen().Current(), 2);
}

// The number field is as wide as the record numbers (here 2 digits); only Enter alone takes
// the current person; a deleted person's number shows that the person is deleted.
TEST_F(EventFrameTest, AlternateDisplayShowsADeletedPersonAndTakesTheCurrentOnlyOnEnter) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UAAnn");
  hm().Ext(kF10Scan);
  hm().Type("ABob");
  hm().Ext(kF10Scan);
  hm().Type("ACid");
  hm().Ext(kF10Scan);
  hm().Type("PDY");  // Bob deleted; Cid is the current person
  hm().Ext(65);      // F7
  hm().Type("P2\r");
  std::string deleted, afterEsc, afterEnter;
  int beeps = 0;
  hm().backend.whenScriptEnds = [&] {
    deleted = At(13, 6, "This person is deleted.") + At(45, 5, "2");
    beeps = ErrorBeeps(hm());
    hm().Type("P1234");  // the third and fourth digits do not fit
    hm().Key(Esc());     // Esc empties the field, and is not Enter: nobody is taken
    hm().backend.whenScriptEnds = [&] {
      beeps = ErrorBeeps(hm()) - beeps;
      afterEsc = At(13, 6, "This person is deleted.");
      hm().Type("P\r");
      hm().backend.whenScriptEnds = [&] { afterEnter = At(45, 5, "3") + At(13, 6, "CID"); };
    };
  };
  ASSERT_FALSE(RunToEnd());
  EXPECT_EQ(deleted, "This person is deleted.2");
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(afterEsc, "This person is deleted.");
  EXPECT_EQ(afterEnter, "3CID");
}

TEST_F(EventFrameTest, AltCInsideTheChristeningFormIsTheFormsOwnAndTurnsThePopUpOn) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UADoe");
  hm().Ext(kAltScanC);  // the form
  hm().Ext(kAltScanC);  // its pop-up setting screen
  hm().Ext(kAltScanC);  // flipped
  hm().Type("xQ");
  hm().Ext(kF10Scan);
  // The next edit opens the form by itself after the birth place.
  hm().Type("E\r\r\r\r\r\r\r");
  ASSERT_FALSE(RunToEnd());
  EXPECT_TRUE(frame().settings().options().christeningFormAuto);
  EXPECT_TRUE(frame().context().eventFormOpen);
  EXPECT_TRUE(ScreenHas("Select   :   A)dd,    Q)uit? "));
}

TEST_F(EventFrameTest, TheOrdinanceFieldsFollowTheNoteWithPanelFive) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UADoe");
  hm().Ext(kF10Scan);
  for (int i = 0; i < 5; ++i) Keys({Ctrl('S')});  // the ordinances panel
  hm().Type("E");
  hm().Ext(81);  // PgDn: the father field
  hm().Ext(81);  // PgDn: the first ordinance field
  hm().Type("\rSLC");
  hm().Ext(kF10Scan);
  hm().Type("QQQN");
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  ExpectVerifyClean();
  Restart("U");
  EXPECT_EQ(At(62, 19, "SLC"), "SLC");
}

}  // namespace
}  // namespace kscrib::frame_testing
