/*
 * Runs DeletePerson over the family and entry fixtures with scripted answers to the confirmation,
 * in name order. The three persons are deleted one after another, so each expectation depends on
 * the deletions before it.
 */
#include "kscrib/frame/person_deletion.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/events/event_test_support.h"
#include "kscrib/family/family_test_support.h"

namespace kscrib {
namespace {

struct DeletionFixture : testing::FamilyFixture, testing::EntryFixture {
  DateSettings dates;
  FamilyDisplay display{FamilyDisplayParts{screen, keys, editor, prompts, hotKeys, persons,
                                           marriages, dates, textDates, nullptr}};
  testing::MemoryEventFiles eventFiles;
  EventRecords events{persons, eventFiles.Files(christenFile), lines, textDates};
  PersonRemoval removal{RemovalParts{persons, marriages, parents, events, files, nullptr}};
  bool readOnly = false;
  PersonDeletion deletion{display, removal, persons, [this] { return readOnly; }};
  PersonBrowser browser{persons, [] {}};

  // The -1 is no person number, so a DeletePerson that never returned would show in the
  // comparison.
  int Delete(int current, const std::string& answer) {
    testing::Script(hm, answer);
    int next = -1;
    RunToEnd([&] { next = deletion.DeletePerson(current, browser); });
    return next;
  }
};

TEST_F(DeletionFixture, DeletionChoosesTheNextNameAndKeepsThePersonOnNOrReadOnly) {
  const int adams = AddPerson("Adams", "Ann");
  const int baker = AddPerson("Baker", "Bob");
  const int cole = AddPerson("Cole", "Cy");
  // The length 9 is the \xFF byte plus the eight characters of the name.
  names.AddKey(9, NameKey(std::string("\xFFOak Hill", 9)));  // a cemetery after every name
  browser.SetOrder(BrowseOrder::kByName);
  EXPECT_EQ(Delete(baker, "N"), baker);
  readOnly = true;
  EXPECT_EQ(Delete(baker, "Y"), baker);
  EXPECT_TRUE(persons.IsPerson(baker));
  readOnly = false;
  EXPECT_EQ(Delete(baker, "Y"), cole);
  // After Cole only the cemetery key is left, which stops the first walk with 0; the second walk
  // starts at Adams.
  EXPECT_EQ(Delete(cole, "Y"), adams);  // the last name: the first one follows
  EXPECT_EQ(Delete(adams, "Y"), 0);     // nobody left
}

}  // namespace
}  // namespace kscrib
