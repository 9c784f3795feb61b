// A small database in memory for the tests of the family code: persons, marriages, parent
// records, the text-line pools, the text dates and SEARCH.DAT.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/family/family_memory.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/storage/memory_files.h"

namespace kscrib::testing {

using Items = std::set<std::pair<std::string, int>>;

struct FamilyFixture : ::testing::Test {
  MemoryRecordFile personFile{kPersonRecordSize}, marriageFile{kMarriageRecordSize},
      christenFile{kParentRecordSize};
  MemoryIndex names{15, true}, children{5, true}, spouses{2, true}, marriageKeys{7, true},
      locations{6, false}, parentKeys{2, true};
  MemoryFamilyLines lines;
  MapTextDates textDates;
  MemorySearchScratch scratch;
  Persons persons{PersonFiles{personFile, names, children, spouses, marriageKeys, locations},
                  nullptr};
  FamilyFiles files{marriageFile, christenFile, parentKeys, lines, textDates};
  Marriages marriages{persons, files};
  ParentRecords parents{persons, files};

  // Adds a person the way the form does: Add, then write and index.
  int AddPerson(const std::string& surname, const std::string& given, uint8_t sex = kSexNotGiven,
                int father = 0, int mother = 0, int child = kChildNumberNotGiven,
                int spouse = 0) {
    const int n = persons.Add().number;
    EXPECT_NE(n, 0);
    PersonRecord r;
    persons.Read(n, r);
    r.name = ComposeName(surname, given);
    r.sex = sex;
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.childNumber = static_cast<uint8_t>(child);
    r.spouse = static_cast<int16_t>(spouse);
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }
  // Deletes a person's record the plain way (the indexes left as they are).
  void DeletePersonRecord(int n) { personFile.Delete(n); }

  MarriageRecord Marriage(int husband, int wife, int year, const std::string& state = "",
                          uint16_t county = 0) {
    MarriageRecord m;
    m.husband = static_cast<int16_t>(husband);
    m.wife = static_cast<int16_t>(wife);
    if (year != 0) m.date = EncodeDate(year, 0, 0, DateQualifier::kExact);
    m.state = state;
    m.county = county;
    return m;
  }
};

}  // namespace kscrib::testing
