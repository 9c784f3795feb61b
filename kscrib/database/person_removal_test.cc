/*
 * Builds one person, f, with links of many kinds, removes him once, then walks the indexes and
 * files to check that nothing names him while his relatives keep their own data. Some links are
 * stored without index keys, so only the scans over the person and marriage records can find them.
 * RemovalFixture runs the removal over in-memory files shared by all its stores, which is why a
 * check can read a file directly after the stores have changed it.
 */
#include "kscrib/database/person_removal.h"

#include <gtest/gtest.h>

#include "kscrib/events/event_test_support.h"
#include "kscrib/family/family_test_support.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

// Members are built in the order declared: events needs eventFiles, and removal keeps references
// to the stores, so it has to come last. The history callback only notes the person number, which
// lets a test check how often it was called and for whom.
struct RemovalFixture : testing::FamilyFixture {
  testing::MemoryEventFiles eventFiles;
  MemoryRecordFile &migrations = eventFiles.migrations, &deaths = eventFiles.deaths,
                   &wills = eventFiles.wills, &lds = eventFiles.lds, &sources = eventFiles.sources;
  MemoryIndex& deathIndex = eventFiles.deathIndex;
  EventRecords events{persons, eventFiles.Files(christenFile), lines, textDates};
  std::vector<int> historyDeleted;
  PersonRemoval removal{RemovalParts{persons, marriages, parents, events, files,
                                     [this](int p) { historyDeleted.push_back(p); }}};

  // Clearing the position first makes Next start at the beginning of the index, whatever search
  // the code under test ran last.
  static std::vector<std::pair<std::string, int>> Walk(KeyIndex& index) {
    std::vector<std::pair<std::string, int>> items;
    index.ClearPosition();
    std::string key;
    int data = 0;
    while (index.Next(data, key)) items.push_back({key, data});
    return items;
  }
  bool InUse(RecordFile& f, int n) {
    std::vector<uint8_t> b(static_cast<size_t>(f.RecordLength()));
    return RecordInUse(f, n, b.data());
  }
  // Compares key and data together, because one key can stand for several persons.
  bool Has(KeyIndex& index, const std::string& key, int data) {
    for (const auto& item : Walk(index)) {
      if (item.first == key && item.second == data) return true;
    }
    return false;
  }
  int16_t Bury(int person, int cemetery) {
    return testing::Bury(events, person, cemetery, "Oak Hill", "OH");
  }
};

TEST_F(RemovalFixture, EveryLinkToTheRemovedPersonGoesAndEverythingElseStays) {
  const int f = AddPerson("Doe", "John", kSexMale);
  const int m = AddPerson("Roe", "Mary", kSexFemale);
  const int m2 = AddPerson("Poe", "Ann", kSexFemale);
  // Both children are number 1 but have different mothers, so once the father is gone each must be
  // found under her own mother's key.
  const int c1 = AddPerson("Doe", "Carl", kSexMale, f, m, 1);
  const int c2 = AddPerson("Doe", "Cora", kSexFemale, f, m2, 1);
  const int x = AddPerson("Fox", "Xena", kSexFemale, 0, 0, kChildNumberNotGiven, f);
  const int z = AddPerson("Doe", "Zed");
  // Y names f as father, but its child keys are missing.
  const int y = AddPerson("Doe", "Yul");
  PersonRecord yr;
  persons.Read(y, yr);
  yr.father = static_cast<int16_t>(f);
  yr.flags = person_flag::kFatherUncertain;
  // Written without a Reindex, so no child key leads from f to Y; only the pass over all person
  // records in ClearNamingPersons can find this link.
  persons.Write(y, yr);

  PersonRecord fr;
  persons.Read(f, fr);
  fr.spouse = static_cast<int16_t>(m);
  fr.flags = person_flag::kSpouseUncertain;
  const uint16_t kent = lines.Add(kCountyPool, "Kent");
  fr.birthState = "DE";
  fr.birthCounty = kent;
  fr.birthPlace = lines.Add(kLinePool, "Dover");
  fr.occupation = lines.Add(kLinePool, "Smith");
  // Birth and christening both set a bit for f under the same Kent location key, so the later walk
  // over the locations checks that neither leaves an entry behind.
  persons.SetLocationBit(LocationKey("DE", kent), f, location_bit::kBirth);
  ChristeningRecord c;
  c.person = static_cast<int16_t>(f);
  c.state = "DE";
  c.county = kent;
  fr.christening = static_cast<int16_t>(events.StoreChristening(0, c));
  persons.SetLocationBit(LocationKey("DE", kent), f, location_bit::kChristening);
  WillRecord w;
  w.person = static_cast<int16_t>(f);
  fr.will = static_cast<int16_t>(events.StoreWill(0, w));
  ImmigrationRecord im;
  im.person = static_cast<int16_t>(f);
  fr.immigration = static_cast<int16_t>(events.StoreImmigration(0, im));
  OrdinanceRecord o;
  o.ordinances[0].code = "SP";
  events.StoreOrdinances(fr.ordinances, o);
  // The four sources take up two chained records, hence the two free source records expected after
  // the removal.
  events.StoreSources(fr.sources, SourceChain{},
                      {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  fr.burial = Bury(f, 0);
  BurialRecord fb;
  // Read back to learn which cemetery the burial was given, so that Xena can be buried in the same
  // one and show that it outlives f's burial.
  ASSERT_TRUE(events.ReadBurial(fr.burial, f, fb));
  const int16_t xBurial = Bury(x, fb.cemetery);
  persons.Write(f, fr);
  persons.Reindex(f, IndexedFields::Of(fr), fr);

  const int wed1 = marriages.AddMarriage(Marriage(f, m, 1820, "OH"));
  const int wed2 = marriages.AddMarriage(Marriage(f, m2, 1830));
  ASSERT_NE(wed1, 0);
  ASSERT_NE(wed2, 0);
  // A marriage record naming f without its keys.
  MarriageRecord::Bytes mb{};
  // Encoded straight into the file, past AddMarriage, with f in the second place; RemoveMarriages
  // has to find it by its record scan.
  Marriage(m2, f, 1840).Encode(mb.data());
  const int keyless = marriageFile.Add(mb.data());
  // Zed's further parents: f and m.
  ParentRecord pr;
  pr.father = static_cast<int16_t>(f);
  pr.mother = static_cast<int16_t>(m);
  pr.child = static_cast<int16_t>(z);
  const int parentRecord = parents.AddParentRecord(z, pr);
  ASSERT_NE(parentRecord, 0);

  ASSERT_TRUE(removal.RemovePerson(f));
  EXPECT_EQ(historyDeleted, std::vector<int>{f});
  EXPECT_FALSE(persons.IsPerson(f));

  const std::string key = PersonKey(f);
  for (const auto& [k, data] : Walk(names)) {
    // Cemetery entries share the name index, and their data need not be a person number, so a
    // match with f there would prove nothing.
    if (!IsCemeteryKey(k)) {
      EXPECT_NE(data, f);
    }
  }
  for (const auto& [k, data] : Walk(children)) {
    // A child key holds one parent in bytes 0-1, the other in bytes 2-3 and the child number in
    // byte 4, so f must be gone from both parent places.
    EXPECT_NE(k.substr(0, 2), key);
    EXPECT_NE(k.substr(2, 2), key);
  }
  for (const auto& [k, data] : Walk(spouses)) {
    EXPECT_NE(k, key);
    EXPECT_NE(data, f);
  }
  for (const auto& [k, data] : Walk(marriageKeys)) {
    EXPECT_NE(k.substr(0, 2), key);
    EXPECT_NE(k.substr(5, 2), key);
  }
  for (const auto& [k, data] : Walk(locations)) EXPECT_NE(k.substr(4, 2), key);
  for (int n : {wed1, wed2, keyless}) EXPECT_FALSE(InUse(marriageFile, n)) << n;
  for (int n = 1; n < personFile.RecordCount(); ++n) {
    PersonRecord r;
    if (!persons.IsPerson(n)) continue;
    persons.Read(n, r);
    EXPECT_NE(r.father, f);
    EXPECT_NE(r.mother, f);
    EXPECT_NE(r.spouse, f);
  }
  // The children stay under their mothers alone, Y loses the uncertain father too.
  EXPECT_TRUE(Has(children, ChildKey(m, 0, 1), c1));
  EXPECT_TRUE(Has(children, ChildKey(m2, 0, 1), c2));
  persons.Read(y, yr);
  EXPECT_EQ(yr.flags & person_flag::kFatherUncertain, 0);
  PersonRecord xr;
  persons.Read(x, xr);
  EXPECT_EQ(xr.spouse, 0);
  ParentRecord left;
  ASSERT_TRUE(parents.Read(parentRecord, z, left));
  // With the mother still set the record stays in use, so the christening file, which also holds
  // parent records, gains just one free record.
  EXPECT_EQ(left.father, 0);
  EXPECT_EQ(left.mother, m);
  EXPECT_TRUE(Has(children, ChildKey(m, 0, kChildNumberNotGiven), z));

  // The events went; the shared cemetery and the other burial stay.
  EXPECT_EQ(christenFile.FreeRecords(), 1);
  EXPECT_EQ(wills.FreeRecords(), 1);
  EXPECT_EQ(migrations.FreeRecords(), 1);
  EXPECT_EQ(lds.FreeRecords(), 1);
  EXPECT_EQ(sources.FreeRecords(), 2);
  EXPECT_EQ(events.BurialsIn(fb.cemetery), std::vector<int>{xBurial});
  EXPECT_EQ(persons.LocationBits(LocationKey("OH", 0), x), location_bit::kBurial);
  EXPECT_EQ(persons.LocationBits(LocationKey("OH", 0), m), 0);  // the marriage bit went

  // Nothing twice, nothing for a number that is no person.
  EXPECT_FALSE(removal.RemovePerson(f));
  EXPECT_FALSE(removal.RemovePerson(0));
  EXPECT_FALSE(removal.RemovePerson(kMaxPersons + 1));
  // Still one free record, so the three refused calls released nothing more.
  EXPECT_EQ(personFile.FreeRecords(), 1);
}

}  // namespace
}  // namespace kscrib
