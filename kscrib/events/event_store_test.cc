/*
 * Checks the event records from their byte layout up to the cross-references that storing and
 * deleting must keep straight. The fixture sets EventRecords over in-memory files and shares the
 * persons, name index, lines and text dates of the family fixture, so a test can act through
 * EventRecords and then look behind it at location bits, index entries and the state of single
 * records. Christenings go into the family fixture's file, which holds parent records too. Record
 * numbers follow the order of adding, and several tests count on that.
 */
#include "kscrib/events/event_store.h"

#include <gtest/gtest.h>

#include <array>

#include "kscrib/events/event_test_support.h"
#include "kscrib/family/family_test_support.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

using testing::FamilyFixture;

// Members are built in the order of declaration, so eventFiles has to stand before the references
// into it and before events, which gets its set of files from it.
struct EventFixture : FamilyFixture {
  testing::MemoryEventFiles eventFiles;
  MemoryRecordFile &migrations = eventFiles.migrations, &deaths = eventFiles.deaths,
                   &wills = eventFiles.wills, &lds = eventFiles.lds, &sources = eventFiles.sources;
  MemoryIndex& deathIndex = eventFiles.deathIndex;
  EventRecords events{persons, eventFiles.Files(christenFile), lines, textDates};

  int Bits(const std::string& state, uint16_t county, int person) {
    return persons.LocationBits(LocationKey(state, county), person);
  }
  // Asks the file itself, so it can also answer for a record that EventRecords refuses to read.
  // The buffer is sized from the file because the record lengths differ.
  bool InUse(RecordFile& f, int n) {
    std::vector<uint8_t> b(static_cast<size_t>(f.RecordLength()));
    return RecordInUse(f, n, b.data());
  }
  // Several entries may stand under one key, so finding the key is not enough: the walk goes on
  // through equal keys until one carries data. Search and Next write to their arguments, hence the
  // copy of key.
  bool HasName(int data, const std::string& key) {
    int d = 0;
    std::string k = key;
    bool ok = names.Search(d, k);
    while (ok && k == key) {
      if (d == data) return true;
      ok = names.Next(d, k);
    }
    return false;
  }
  // A burial of person in a new cemetery (or the existing one numbered cemetery).
  int16_t Bury(int person, const std::string& cemeteryName, const std::string& state,
               uint16_t county, int cemetery = 0) {
    return testing::Bury(events, person, cemetery, cemeteryName, state, county);
  }
};

// The single buffer is as long as a source record and is not cleared between the parts, so bytes
// of the previous record stay unless Encode overwrites them. Two-byte fields are stored low byte
// first: 0x0102 puts 2 at offset 2.
TEST(EventRecordLayout, FieldsSitAtTheirOffsets) {
  std::array<uint8_t, kSourceRecordSize> b{};
  ChristeningRecord c;
  c.person = 0x0102;
  c.state = "NY";
  c.county = 0x0304;
  c.place = 0x0506;
  c.note = 0x0708;
  c.date = StoredDate{{9, 10, 11}};
  c.Encode(b.data());
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[5], 'N');
  EXPECT_EQ(b[7], 4);
  EXPECT_EQ(b[9], 6);
  EXPECT_EQ(b[11], 8);
  EXPECT_EQ(b[13], 9);
  EXPECT_EQ(ChristeningRecord::Decode(b.data()), c);

  ImmigrationRecord m;
  m.person = 7;
  m.originCountry = 0x11;
  m.originPlace = 0x12;
  m.state = "X";
  m.county = 0x13;
  m.place = 0x14;
  m.note = 0x15;
  m.date = StoredDate{{1, 2, 3}};
  m.Encode(b.data());
  EXPECT_EQ(b[4], 0x11);
  EXPECT_EQ(b[6], 0x12);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[9], 'X');
  EXPECT_EQ(b[11], 0x13);
  EXPECT_EQ(b[13], 0x14);
  EXPECT_EQ(b[15], 0x15);
  EXPECT_EQ(b[17], 1);
  EXPECT_EQ(ImmigrationRecord::Decode(b.data()), m);

  CemeteryRecord cem;
  cem.name = "Oak Hill";
  cem.state = "OH";
  cem.county = 0x21;
  cem.place = 0x22;
  cem.note = 0x23;
  cem.Encode(b.data());
  // The two kinds of record in the deaths file are told apart by this value: -1 for a cemetery,
  // and for a burial the number of its cemetery, 3 further down.
  EXPECT_EQ(DeathsKind(b.data()), -1);
  EXPECT_EQ(b[4], 8);
  EXPECT_EQ(b[40], 2);
  EXPECT_EQ(b[43], 0x21);
  EXPECT_EQ(b[45], 0x22);
  EXPECT_EQ(b[47], 0x23);
  EXPECT_EQ(b[49] | b[50] | b[51], 0);
  EXPECT_EQ(CemeteryRecord::Decode(b.data()), cem);

  BurialRecord bur;
  bur.cemetery = 3;
  bur.name = TombstoneName("Doe", "Jane");
  bur.person = 0x31;
  bur.birth = StoredDate{{4, 5, 6}};
  bur.death = StoredDate{{7, 8, 9}};
  bur.inscription = 0x32;
  bur.note = 0x33;
  bur.Encode(b.data());
  EXPECT_EQ(DeathsKind(b.data()), 3);
  // The length counts surname, separator and given name: 3 + 1 + 4 = 8. The text starts at offset
  // 5, so the separator falls on 5 + 3 = 8.
  EXPECT_EQ(b[4], 8);
  EXPECT_EQ(b[8], 0);  // the separator
  EXPECT_EQ(b[40], 0x31);
  EXPECT_EQ(b[42], 4);
  EXPECT_EQ(b[45], 7);
  EXPECT_EQ(b[48], 0x32);
  EXPECT_EQ(b[50], 0x33);
  EXPECT_EQ(BurialRecord::Decode(b.data()), bur);

  WillRecord w;
  w.person = 9;
  w.date = StoredDate{{1, 1, 1}};
  w.probate = StoredDate{{2, 2, 2}};
  w.kind = kEstate;
  w.state = "PA";
  w.county = 0x41;
  w.place = 0x42;
  w.note = 0x43;
  w.Encode(b.data());
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[7], 2);
  EXPECT_EQ(b[10], 2);
  EXPECT_EQ(b[11], 2);
  EXPECT_EQ(b[14], 0x41);
  EXPECT_EQ(b[16], 0x42);
  EXPECT_EQ(b[18], 0x43);
  EXPECT_EQ(WillRecord::Decode(b.data()), w);

  OrdinanceRecord o;
  o.ordinances[1].code = "SLC";
  o.ordinances[3].date = StoredDate{{5, 6, 7}};
  o.Encode(b.data());
  // An ordinance takes 7 bytes: three of date, a length byte and three of code. The second one
  // starts at 7, which puts its code length at 10, and the fourth one starts at 21.
  EXPECT_EQ(b[10], 3);
  EXPECT_EQ(b[11], 'S');
  EXPECT_EQ(b[21], 5);
  EXPECT_EQ(OrdinanceRecord::Decode(b.data()), o);
  EXPECT_FALSE(o.Empty());
  EXPECT_TRUE(OrdinanceRecord{}.Empty());

  SourceRecord s;
  s.next = 5;
  s.citations[0] = {2, "Parish book"};
  s.citations[2] = {8, "Letter"};
  s.Encode(b.data());
  EXPECT_EQ(b[2], 5);
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[5], 11);
  // A citation takes 62 bytes, its type first, counted from offset 4. The unused second one
  // therefore has its type at 66 and the third at 128.
  EXPECT_EQ(b[66], 0);
  EXPECT_EQ(b[128], 8);
  EXPECT_EQ(SourceRecord::Decode(b.data()), s);
}

// The separator is one of the 35 characters a name may have. A surname of 40 letters is cut to 34,
// which leaves no room for the given name; after "Doe" it is the given name that is cut, to 31
// letters.
TEST(TombstoneNameTest, TheSeparatorAlwaysStays) {
  const std::string longName(40, 'S');
  std::string t = TombstoneName(longName, "Given");
  EXPECT_EQ(t.size(), 35u);
  EXPECT_EQ(t[34], '\0');
  t = TombstoneName("Doe", std::string(40, 'G'));
  EXPECT_EQ(t.size(), 35u);
  // The explicit length 4 is needed, since a string built from the literal alone would end before
  // the zero byte.
  EXPECT_EQ(t.substr(0, 4), std::string("Doe\0", 4));
}

TEST_F(EventFixture, DeleteChristeningTakesItsBitLinesAndTextDate) {
  const int p = AddPerson("Doe", "John");
  const uint16_t county = lines.Add(kCountyPool, "Kent");
  ChristeningRecord c;
  c.person = static_cast<int16_t>(p);
  c.state = "DE";
  c.county = county;
  c.place = lines.Add(kLinePool, "Dover");
  c.note = lines.Add(kLinePool, "by Rev. Smith");
  const uint16_t text = textDates.AddText("Easter 1801");
  c.date = StoredDate::TextDate(text);
  int16_t number = static_cast<int16_t>(events.StoreChristening(0, c));
  persons.SetLocationBit(EventRecords::LocationOf(c), p, location_bit::kChristening);
  // Birth and christening share one location here, so the deletion has to clear its own bit and
  // leave the other standing.
  persons.SetLocationBit(EventRecords::LocationOf(c), p, location_bit::kBirth);

  events.DeleteChristening(number, p);
  // The deletion sets the caller's number to 0, so the record is looked up below by the literal 1,
  // the first number in the file.
  EXPECT_EQ(number, 0);
  EXPECT_EQ(Bits("DE", county, p), location_bit::kBirth);
  // One release each for the county, the place and the note.
  EXPECT_EQ(lines.released.size(), 3u);
  EXPECT_EQ(textDates.ReadText(text), "");
  EXPECT_FALSE(InUse(christenFile, 1));
}

// A reference that does not lead to a record of the right kind and the right person is reset to 0,
// while the record it does lead to stays as it was.
TEST_F(EventFixture, DamagedReferencesDeleteNothing) {
  const int p = AddPerson("Doe", "John");
  const int q = AddPerson("Doe", "Mary");
  // A parent record of the same file, another person's will, a cemetery as a burial.
  ParentRecord pr;
  pr.father = static_cast<int16_t>(q);
  pr.child = static_cast<int16_t>(p);
  const int parentRecord = parents.AddParentRecord(p, pr);
  WillRecord w;
  w.person = static_cast<int16_t>(q);
  const int will = events.StoreWill(0, w);
  const int16_t qBurial = Bury(q, "Oak Hill", "OH", 0);
  BurialRecord b;
  ASSERT_TRUE(events.ReadBurial(qBurial, q, b));
  const int cemetery = b.cemetery;

  struct Case {
    int16_t number;
    std::function<void(int16_t&)> del;
  };
  // The first four numbers lead to records in use, all of them asked for on behalf of p. The last
  // three lie outside their files, one below the first record and two beyond the end.
  const std::vector<Case> cases = {
      {static_cast<int16_t>(parentRecord), [&](int16_t& n) { events.DeleteChristening(n, p); }},
      {static_cast<int16_t>(will), [&](int16_t& n) { events.DeleteWill(n, p); }},
      {static_cast<int16_t>(cemetery), [&](int16_t& n) { events.DeleteBurial(n, p); }},
      {qBurial, [&](int16_t& n) { events.DeleteBurial(n, p); }},
      {-3, [&](int16_t& n) { events.DeleteImmigration(n, p); }},
      {999, [&](int16_t& n) { events.DeleteSources(n); }},
      {999, [&](int16_t& n) { events.DeleteOrdinances(n); }},
  };
  for (const Case& c : cases) {
    // The deletions write to the number they are given, so each runs on a copy.
    int16_t n = c.number;
    c.del(n);
    EXPECT_EQ(n, 0);
  }
  EXPECT_TRUE(InUse(christenFile, parentRecord));
  EXPECT_TRUE(InUse(wills, will));
  EXPECT_TRUE(InUse(deaths, cemetery));
  EXPECT_TRUE(InUse(deaths, qBurial));
  ChristeningRecord c;
  EXPECT_FALSE(events.ReadChristening(parentRecord, p, c));
  CemeteryRecord cem;
  // Reading refuses a mismatch in both directions: a cemetery is not read as a burial, nor a
  // burial as a cemetery.
  EXPECT_FALSE(events.ReadBurial(cemetery, q, b));
  EXPECT_FALSE(events.ReadCemetery(qBurial, cem));
}

// A burial has the location of its cemetery, so a change to a shared cemetery must reach the bits
// of every person buried there. The steps build on each other and cannot be reordered freely.
TEST_F(EventFixture, SharedCemeteryThroughStoreRenameMoveAndDelete) {
  const int p = AddPerson("Doe", "Jane");
  const int q = AddPerson("Roe", "Rick");
  const uint16_t kent = lines.Add(kCountyPool, "Kent"), sussex = lines.Add(kCountyPool, "Sussex");
  int16_t pBurial = Bury(p, "St. Mary's", "DE", kent);
  BurialRecord b;
  ASSERT_TRUE(events.ReadBurial(pBurial, p, b));
  const int cemetery = b.cemetery;
  // With a cemetery number given, the empty name and state are not used; Bury reads the existing
  // cemetery instead.
  int16_t qBurial = Bury(q, "", "", 0, cemetery);
  EXPECT_EQ(events.BurialsIn(cemetery), (std::vector<int>{pBurial, qBurial}));
  EXPECT_EQ(Bits("DE", kent, p), location_bit::kBurial);
  EXPECT_EQ(Bits("DE", kent, q), location_bit::kBurial);
  EXPECT_TRUE(HasName(cemetery, CemeteryKey("St. Mary's")));

  // Only the letters count; every cemetery beginning with them is offered.
  const int16_t other = Bury(AddPerson("Poe", "Ann"), "St Marys", "", 0);
  // Ann is the third person added, hence person 3.
  ASSERT_TRUE(events.ReadBurial(other, 3, b));
  EXPECT_EQ(events.CemeteriesMatching("st. mary").size(), 2u);
  EXPECT_EQ(events.CemeteriesMatching("ST MARY").size(), 2u);
  EXPECT_TRUE(events.CemeteriesMatching("Oak").empty());

  // A second store of the same edit rewrites: no second burial, cemetery or entry.
  BurialEdit edit;
  ASSERT_TRUE(events.ReadBurial(pBurial, p, edit.burial, &edit.cemetery));
  edit.cemeteryNumber = cemetery;
  // This has to be taken before the county changes below. The edit then carries both places, Kent
  // as the old one and Sussex as the new one.
  edit.cemeteryLocation = EventRecords::LocationOf(edit.cemetery);
  const int records = deaths.RecordCount();
  edit.cemetery.county = sussex;  // the cemetery moves: both burial bits follow
  events.StoreBurial(edit, pBurial, p);
  events.StoreBurial(edit, pBurial, p);
  EXPECT_EQ(deaths.RecordCount(), records);
  EXPECT_EQ(events.BurialsIn(cemetery).size(), 2u);
  EXPECT_EQ(Bits("DE", kent, p), 0);
  // Only p's burial was stored, yet q's bit moves as well because both lie in the same cemetery.
  EXPECT_EQ(Bits("DE", kent, q), 0);
  EXPECT_EQ(Bits("DE", sussex, p), location_bit::kBurial);
  EXPECT_EQ(Bits("DE", sussex, q), location_bit::kBurial);

  EXPECT_TRUE(events.RenameCemetery(cemetery, "Oak Hill"));
  EXPECT_FALSE(HasName(cemetery, CemeteryKey("St. Mary's")));
  EXPECT_TRUE(HasName(cemetery, CemeteryKey("Oak Hill")));
  // An empty name is refused, and the record and its index entry keep the last name.
  EXPECT_FALSE(events.RenameCemetery(cemetery, ""));
  CemeteryRecord cem;
  ASSERT_TRUE(events.ReadCemetery(cemetery, cem));
  EXPECT_EQ(cem.name, "Oak Hill");
  EXPECT_EQ(events.CemeteriesMatching("oak hill"), std::vector<int>{cemetery});

  events.DeleteBurial(pBurial, p);
  EXPECT_EQ(pBurial, 0);
  EXPECT_EQ(events.BurialsIn(cemetery), std::vector<int>{qBurial});
  EXPECT_EQ(Bits("DE", sussex, p), 0);
  EXPECT_EQ(Bits("DE", sussex, q), location_bit::kBurial);
  EXPECT_TRUE(events.ReadCemetery(cemetery, cem));  // the cemetery stays
  EXPECT_EQ(events.CemeteriesMatching("Oak").size(), 1u);
}

// In delete mode the person's whole entry at the location goes. The death bit set below disappears
// with the will bit, whereas the birth bit in the christening test outlives the deletion.
TEST_F(EventFixture, DeleteModeRemovesTheWholeLocationEntry) {
  const int p = AddPerson("Doe", "John");
  WillRecord w;
  w.person = static_cast<int16_t>(p);
  w.state = "PA";
  int16_t number = static_cast<int16_t>(events.StoreWill(0, w));
  persons.SetLocationBit(LocationKey("PA", 0), p, location_bit::kWill);
  persons.SetLocationBit(LocationKey("PA", 0), p, location_bit::kDeath);
  events.SetDeleteMode(true);
  events.DeleteWill(number, p);
  EXPECT_EQ(Bits("PA", 0, p), 0);
}

TEST_F(EventFixture, SourceChainGrowsShrinksAndSortsByType) {
  int16_t first = 0;
  std::vector<Citation> four = {{8, "a"}, {2, "b"}, {8, "c"}, {1, "d"}};
  // With first at 0 the chain read is empty, so the store has to create the records and set first.
  events.StoreSources(first, events.ReadSources(first), four);
  SourceChain chain = events.ReadSources(first);
  // A record holds three citations, so four of them need two records.
  EXPECT_EQ(chain.records.size(), 2u);
  // Equal types keep the order in which they were entered: "a" stays before "c".
  std::vector<Citation> sorted = {{1, "d"}, {2, "b"}, {8, "a"}, {8, "c"}};
  EXPECT_EQ(chain.citations, sorted);

  // Two gone, one with type 0: one record left, the second deleted.
  std::vector<Citation> two = {{0, "x"}, {1, "d"}};
  // Kept now because chain is read again below and then no longer lists this record.
  const int second = chain.records[1];
  events.StoreSources(first, chain, two);
  chain = events.ReadSources(first);
  EXPECT_EQ(chain.records.size(), 1u);
  EXPECT_FALSE(InUse(sources, second));
  // Type 0 is stored as 8, so "x" ends up behind "d" although it was entered first.
  EXPECT_EQ(chain.citations, (std::vector<Citation>{{1, "d"}, {8, "x"}}));

  // Twenty-one at most, seven records.
  std::vector<Citation> many(25, Citation{3, "p"});
  events.StoreSources(first, chain, many);
  chain = events.ReadSources(first);
  EXPECT_EQ(chain.citations.size(), 21u);
  EXPECT_EQ(chain.records.size(), 7u);

  events.StoreSources(first, chain, {});
  EXPECT_EQ(first, 0);
  // The record count is one higher than the number of records added, so count - 1 free records
  // means that none is in use.
  EXPECT_EQ(sources.FreeRecords(), sources.RecordCount() - 1);
}

TEST_F(EventFixture, DamagedSourceChainsAreReadAsFarAsTheyGo) {
  std::array<uint8_t, kSourceRecordSize> b{};
  // Records 1 -> 2 -> 1 (a cycle), and 3 -> 4 with 4 free.
  for (int n = 1; n <= 4; ++n) {
    SourceRecord r;
    r.next = static_cast<int16_t>(n == 1 ? 2 : n == 2 ? 1 : n == 3 ? 4 : 0);
    r.citations[0] = {1, "c" + std::to_string(n)};
    r.Encode(b.data());
    sources.Add(b.data());
  }
  sources.Delete(4);
  // Reading ends at a number already visited or at a free record: 1, 2 and then 1 again stops the
  // first chain, and the free record 4 stops the second one after 3.
  SourceChain chain = events.ReadSources(1);
  EXPECT_EQ(chain.records, (std::vector<int>{1, 2}));
  chain = events.ReadSources(3);
  EXPECT_EQ(chain.records, std::vector<int>{3});
  EXPECT_EQ(chain.citations.size(), 1u);
  int16_t first = 1;
  events.DeleteSources(first);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(sources.FreeRecords(), 3);  // 1, 2 and 4, each once
}

// The number follows the life of the record: the first store creates record 1, the second rewrites
// it, and an empty store under number 0 creates nothing.
TEST_F(EventFixture, OrdinancesAreKeptOnlyWhileOneIsNotEmpty) {
  int16_t number = 0;
  OrdinanceRecord r;
  r.ordinances[2].code = "SL";
  events.StoreOrdinances(number, r);
  EXPECT_EQ(number, 1);
  const uint16_t text = textDates.AddText("about the spring");
  // The text date belongs to the record, so deleting the record must remove its text too.
  r.ordinances[0].date = StoredDate::TextDate(text);
  events.StoreOrdinances(number, r);
  EXPECT_EQ(number, 1);
  OrdinanceRecord read;
  ASSERT_TRUE(events.ReadOrdinances(number, read));
  EXPECT_EQ(read, r);
  events.DeleteOrdinances(number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(textDates.ReadText(text), "");
  events.StoreOrdinances(number, OrdinanceRecord{});
  EXPECT_EQ(number, 0);
  EXPECT_EQ(lds.RecordCount() - 1, lds.FreeRecords());
}

}  // namespace
}  // namespace kscrib
