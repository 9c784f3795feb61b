#include <gtest/gtest.h>

#include "kscrib/family/parent_record.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/relationship/record_sort.h"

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

// The person form re-indexes through the parent records: a child key that a parent record
// still gives stays when the person record's father is cleared. The sibling keys walk the
// family a parent record names.
TEST_F(FamilyKeysTest, PersonFormAndSiblingKeysSeeParentRecords) {
  const int kid = Add("Ross", "Kim", kSexFemale);
  const int other = Add("Ross", "Lee", kSexMale);
  PersonRecord r;
  ASSERT_TRUE(parts().persons().Read(other, r));
  r.father = static_cast<int16_t>(tom);
  parts().persons().Write(other, r);
  parts().persons().Reindex(other, IndexedFields{}, r);
  ParentRecord adopted;
  adopted.father = static_cast<int16_t>(tom);
  ASSERT_NE(parts().parents().AddParentRecord(kid, adopted), 0);
  // Kim's own record names Tom too; the edit then clears him again.
  ASSERT_TRUE(parts().persons().Read(kid, r));
  r.father = static_cast<int16_t>(tom);
  parts().persons().Write(kid, r);
  parts().parents().ReindexPerson(kid, IndexedFields::Of(PersonRecord::NewPerson()), r);

  frame().settings().SetCurrentPerson(kid);
  hm().Type("E");
  hm().Ext(platform::scan::kPgDn);  // to the spouse field (a father is set)
  hm().Ext(platform::scan::kUp);
  hm().Ext(platform::scan::kUp);    // the father field
  hm().Key(platform::Ascii(27));    // Esc clears it
  hm().Ext(platform::scan::kF10);
  hm().Key(platform::Ascii(3));     // Alt-3: the next sibling
  RunPersonScreen();
  ASSERT_TRUE(parts().persons().Read(kid, r));
  EXPECT_EQ(r.father, 0);
  std::string key = ChildKey(tom, 0, kChildNumberNotGiven);
  EXPECT_TRUE(Persons::PositionOn(parts().persons().files().children, key, kid));
  EXPECT_EQ(At(45, 5, std::to_string(other)), std::to_string(other));
}

// Find by place with a state alone: the list grows in the idle work of the key wait, spans
// two counties and so is sorted by the record sort into person order, one entry a person.
TEST_F(FamilyKeysTest, PlaceSearchListIsGrownAndSortedInTheIdleWork) {
  Persons& persons = parts().persons();
  persons.SetLocationBit(LocationKey("NY", 5), ann, location_bit::kBirth);
  persons.SetLocationBit(LocationKey("NY", 6), tom, location_bit::kDeath);
  persons.SetLocationBit(LocationKey("NY", 6), ann, location_bit::kDeath);
  persons.SetLocationBit(LocationKey("NJ", 5), tom, location_bit::kBirth);
  hm().Type("\r");
  hm().Ext(platform::scan::kF10);
  hm().Type("ny\r\r");
  uint8_t key = 0;
  int found = 0;
  ASSERT_TRUE(Piece([&] { found = parts().family().Find(key); }));
  EXPECT_EQ(found, ann);
  EXPECT_EQ(frame().settings().run().browseOrder, 3);

  frame().context().personScreenShown = true;
  for (int i = 0; i < 10 && frame().keys().idle().locationSort(); ++i) {
  }
  SearchList& list = parts().searchLists().locations.list();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.PersonAt(1), tom);
  EXPECT_EQ(list.PersonAt(2), ann);
  EXPECT_EQ(list.BitsAt(2), location_bit::kBirth | location_bit::kDeath);
  EXPECT_TRUE(list.Sorted());
  EXPECT_FALSE(hm().files.FileExists(kSortWorkFileName));
}

// Browsing by location with no list yet: N beeps and the person stays.
TEST_F(FamilyKeysTest, BrowsingAnEmptyLocationListKeepsThePerson) {
  frame().settings().run().browseOrder = 3;
  hm().Type("N");
  RunPersonScreen();
  EXPECT_EQ(ErrorBeeps(hm()), 1);
  EXPECT_EQ(At(45, 5, std::to_string(tom)), std::to_string(tom));
}

}  // namespace
}  // namespace kscrib::frame_testing
