#include <gtest/gtest.h>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

struct FamilyKeysTest : FrameTest {
  void SetUp() override {
    FrameTest::SetUp();
    ReadyDatabase();
    frame().OpenEverything();
    tom = Add("Ross", "Tom", kSexMale);
    ann = Add("Smith", "Ann", kSexFemale);
    frame().settings().SetCurrentPerson(tom);
  }
  int Add(const std::string& surname, const std::string& given, uint8_t sex) {
    Persons& persons = parts().persons();
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName(surname, given);
    r.sex = sex;
    const int n = persons.Add().number;
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }
  DatabaseParts& parts() { return *frame().database().parts(); }
  // Runs the person screen until the script ends.
  void RunPersonScreen() {
    uint8_t code = 0;
    EXPECT_FALSE(Piece([&] { parts().personScreen().Run(code); }));
  }
  int tom = 0, ann = 0;
};

// Alt-M at the browse prompt opens the edit form and then the marriage form; the marriage
// typed there is in the marriages panel once the edit ends.
TEST_F(FamilyKeysTest, AltMAtTheBrowsePromptOpensTheMarriageForm) {
  hm().Key(platform::AltLetter('M'));
  hm().Type("A\r" + std::to_string(ann) + "\r1850\r\r\r\r\r\r\rQ");
  hm().Ext(platform::scan::kF10);  // ends the edit form
  RunPersonScreen();
  const std::vector<MarriageEntry> all = parts().marriages().MarriagesOf(tom);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all.front().marriage.husband, tom);
  EXPECT_EQ(all.front().marriage.wife, ann);
  EXPECT_EQ(At(8, 5, "M"), "M");
  EXPECT_NE(hm().Row(19).find("to #" + std::to_string(ann)), std::string::npos) << hm().Screen();
  EXPECT_FALSE(frame().context().eventFormOpen);
}

// Alt-T typed in a field of the edit form opens the tags form; its marks are drawn at once.
TEST_F(FamilyKeysTest, AltTInAFieldOpensTheTagsForm) {
  hm().Type("E");
  hm().Key(platform::AltLetter('T'));
  hm().Type("?\r\r\r");
  hm().Ext(platform::scan::kF10);
  RunPersonScreen();
  PersonRecord r;
  ASSERT_TRUE(parts().persons().Read(tom, r));
  EXPECT_EQ(r.flags & 7, person_flag::kFatherUncertain);
  EXPECT_EQ(At(11, 14, "?"), "?");
}

// Outside the edit form the family keys do nothing.
TEST_F(FamilyKeysTest, FamilyKeysActOnlyWhileAPersonIsEdited) {
  uint8_t code = code::kAltP;
  frame().hotKeys().Dispatch(code);
  EXPECT_EQ(code, code::kAltP);  // handed back to the screen, which opens the edit form
  EXPECT_TRUE(parts().parents().RecordsOf(tom).empty());
}

}  // namespace
}  // namespace kscrib::frame_testing
