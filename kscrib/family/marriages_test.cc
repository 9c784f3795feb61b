/*
 * Checks marriage records from their stored bytes up to the lines of the panel, against the
 * in-memory files that the fixture supplies. Each fixture test starts from the same four persons,
 * adds marriages through AddMarriage, and then looks at the index items, location bits, released
 * lines or text dates as well as at the returned values. Some tests write to the key index or the
 * marriage file directly, to build a state that the ordinary calls do not leave behind. An edit
 * goes through Read, a changed copy and RewriteMarriage, which needs the record both as it was and
 * as it becomes.
 */
#include "kscrib/family/marriages.h"

#include <gtest/gtest.h>

#include "kscrib/family/family_test_support.h"
#include "kscrib/persons/location_key.h"

namespace kscrib {
namespace {

using testing::Items;

// Neighbouring fields get different values, so two swapped offsets cannot pass unnoticed. Numbers
// are stored low byte first: husband 0x0102 becomes the bytes 2, 1.
TEST(MarriageRecord, FieldsLieAtTheirOffsets) {
  MarriageRecord m;
  m.husband = 0x0102;
  m.wife = 7;
  m.date = StoredDate{{1, 2, 3}};
  m.secondDate = StoredDate{{4, 5, 6}};
  m.kind = kDivorceKind;
  m.state = "NY";
  m.county = 0x0A0B;
  m.place = 9;
  m.remark = 0x1234;
  const MarriageRecord::Bytes b = m.Encode();
  // The 22 bytes in order: two of status, husband, wife, two dates of three bytes each, the kind,
  // the state's length before its two characters, then county, place and remark.
  const MarriageRecord::Bytes want{0, 0, 2, 1, 7, 0, 1, 2, 3, 4, 5, 6, 1,
                                   2, 'N', 'Y', 0x0B, 0x0A, 9, 0, 0x34, 0x12};
  EXPECT_EQ(b, want);
  EXPECT_EQ(MarriageRecord::Decode(b.data()), m);
  // A damaged state length reads as the field's two characters.
  MarriageRecord::Bytes bad = want;
  bad[13] = 200;
  EXPECT_EQ(MarriageRecord::Decode(bad.data()).state, "NY");
}

// The members are initialised in the order they are declared, and that order decides the person
// numbers. PanelLines expects Ann as #2, Eva as #3 and Tom as #4, so a new person belongs after
// these.
struct MarriagesTest : testing::FamilyFixture {
  int jan = AddPerson("Berg", "Jan", kSexMale);
  int ann = AddPerson("Smith", "Ann", kSexFemale);
  int eva = AddPerson("Ross", "Eva", kSexFemale);
  int tom = AddPerson("Ross", "Tom", kSexMale);

  // Keeps the order of the walk, so comparing with a list checks the sorting as well as the
  // contents.
  std::vector<int> RecordsOf(int person) {
    std::vector<int> records;
    for (const MarriageEntry& e : marriages.MarriagesOf(person)) records.push_back(e.record);
    return records;
  }
};

// The marriages are added out of date order, so the expected lists can only come from the keys.
TEST_F(MarriagesTest, KeysListEachSpousesMarriagesInDateOrder) {
  const int m1850 = marriages.AddMarriage(Marriage(jan, ann, 1850));
  const int m1842 = marriages.AddMarriage(Marriage(jan, eva, 1842));
  MarriageRecord second = Marriage(jan, ann, 0);
  second.secondDate = EncodeDate(1846, 0, 0, DateQualifier::kExact);  // sorts as 1846
  const int m1846 = marriages.AddMarriage(second);
  // Jan is on the wife's side here and still finds the record, because each spouse has a key.
  // Without a date it sorts before 1842.
  const int undated = marriages.AddMarriage(Marriage(tom, jan, 0));
  EXPECT_EQ(RecordsOf(jan), (std::vector<int>{undated, m1842, m1846, m1850}));
  EXPECT_EQ(RecordsOf(ann), (std::vector<int>{m1846, m1850}));
  EXPECT_EQ(marriages.MarriagesOf(ann).front().spouse, jan);
  EXPECT_EQ(marriageKeys.items().size(), 8u);  // two keys per record

  // A new date moves both keys of the record, so the order changes on both sides.
  MarriageRecord before, after;
  ASSERT_TRUE(marriages.Read(m1842, before));
  after = before;
  after.date = EncodeDate(1860, 0, 0, DateQualifier::kExact);
  ASSERT_TRUE(marriages.RewriteMarriage(m1842, before, after));
  EXPECT_EQ(RecordsOf(jan), (std::vector<int>{undated, m1846, m1850, m1842}));
  EXPECT_EQ(RecordsOf(eva), (std::vector<int>{m1842}));
  // Still eight, as the keys with the 1842 date were removed when those with 1860 were added.
  EXPECT_EQ(marriageKeys.items().size(), 8u);

  // An incomplete record is never stored: not on Add, not by an edit.
  EXPECT_EQ(marriages.AddMarriage(Marriage(jan, 0, 1900)), 0);
  // A person joined to himself counts as incomplete, just like a missing spouse.
  EXPECT_EQ(marriages.AddMarriage(Marriage(jan, jan, 1900)), 0);
  EXPECT_FALSE(marriages.RewriteMarriage(m1842, after, Marriage(jan, jan, 1860)));
  // The record still holds the 1860 edit, so the refused rewrite left the file untouched.
  ASSERT_TRUE(marriages.Read(m1842, before));
  EXPECT_EQ(before, after);
}

TEST_F(MarriagesTest, KeysNamingABadRecordArePassedOver) {
  const int good = marriages.AddMarriage(Marriage(jan, ann, 1850));
  // A key whose record is free, one beyond the file, one whose record joins others.
  const int other = marriages.AddMarriage(Marriage(tom, eva, 1851));
  // An empty date sorts ahead of 1850, so FirstMarriage has to step over the bad keys to reach the
  // good record, and a step back from it must find nothing.
  marriageKeys.AddKey(other, MarriageKey(jan, eva, StoredDate{}));
  marriageKeys.AddKey(99, MarriageKey(jan, tom, StoredDate{}));
  const int freed = marriages.AddMarriage(Marriage(tom, ann, 1852));
  // Freed through the file and not through DeleteMarriage, which would take the record's keys
  // along.
  marriageFile.Delete(freed);
  marriageKeys.AddKey(freed, MarriageKey(jan, ann, StoredDate{}));
  EXPECT_EQ(RecordsOf(jan), (std::vector<int>{good}));
  EXPECT_EQ(marriages.FirstMarriage(jan), good);
  EXPECT_EQ(marriages.StepMarriage(jan, good, false), 0);
  EXPECT_EQ(marriages.StepMarriage(jan, good, true), 0);

  // Deleting a free record, record 0 or a record beyond the file changes nothing.
  const int writes = marriageFile.writes;
  for (int n : {freed, 0, 99}) marriages.DeleteMarriage(n);
  EXPECT_EQ(marriageFile.writes, writes);
  // One, not two: the freed record was not put on the free list a second time.
  EXPECT_EQ(marriageFile.FreeRecords(), 1);
}

TEST_F(MarriagesTest, TheFormWalksOnePersonsMarriagesFromTheRecordShown) {
  const int a = marriages.AddMarriage(Marriage(jan, ann, 1842));
  const int b = marriages.AddMarriage(Marriage(jan, eva, 1850));
  marriages.AddMarriage(Marriage(tom, eva, 1801));  // keys of others around jan's
  EXPECT_EQ(marriages.FirstMarriage(jan), a);
  EXPECT_EQ(marriages.StepMarriage(jan, a, true), b);
  EXPECT_EQ(marriages.StepMarriage(jan, b, true), 0);  // no wrap: stays on b
  EXPECT_EQ(marriages.StepMarriage(jan, b, false), a);
  // An Add in between moves the index; the walk goes on from the record shown.
  const int c = marriages.AddMarriage(Marriage(jan, eva, 1846));
  // The 1846 record now lies between 1842 and 1850, so the step from a reaches c and no longer b.
  EXPECT_EQ(marriages.StepMarriage(jan, a, true), c);
  EXPECT_TRUE(marriages.PutCursorOn(jan, c));
  // Record c joins Jan and Eva, so Tom has no key that leads to it.
  EXPECT_FALSE(marriages.PutCursorOn(tom, c));
}

// Kate and Pat both name Tom as spouse in their person records; only the sex differs, and without
// one neither side is filled in.
TEST_F(MarriagesTest, AddIsPrefilledBySex) {
  const int kate = AddPerson("Ross", "Kate", kSexFemale, 0, 0, kChildNumberNotGiven, tom);
  const int pat = AddPerson("Lee", "Pat", kSexNotGiven, 0, 0, kChildNumberNotGiven, tom);
  const MarriageRecord fresh = marriages.NewMarriage(kate);
  EXPECT_EQ(fresh.husband, tom);
  EXPECT_EQ(fresh.wife, kate);
  EXPECT_EQ(marriages.NewMarriage(pat), MarriageRecord{});
  marriages.AddMarriage(fresh);
  // Once she has a marriage record the husband stays empty.
  EXPECT_EQ(marriages.NewMarriage(kate).husband, 0);
  EXPECT_EQ(marriages.NewMarriage(kate).wife, kate);

  // The current person's own sex decides first. The other person's counts only when the current
  // one has none: then a female other makes the current person the husband, and a male other does
  // not.
  EXPECT_TRUE(Marriages::CurrentIsHusband(kSexMale, kSexMale));
  EXPECT_TRUE(Marriages::CurrentIsHusband(kSexNotGiven, kSexFemale));
  EXPECT_FALSE(Marriages::CurrentIsHusband(kSexNotGiven, kSexMale));
  EXPECT_FALSE(Marriages::CurrentIsHusband(kSexFemale, kSexNotGiven));
}

TEST_F(MarriagesTest, TheMarriageBitStaysWhileAnotherMarriageIsAtThePlace) {
  const uint16_t greene = lines.Add(kCountyPool, "Greene");
  const std::string place = LocationKey("NY", greene);
  const int first = marriages.AddMarriage(Marriage(jan, ann, 1842, "NY", greene));
  const int second = marriages.AddMarriage(Marriage(jan, eva, 1850, "NY", greene));
  persons.SetLocationBit(place, jan, location_bit::kBirth);
  // 129 is the birth bit 1 plus the marriage bit 128, both held in one item for the person and
  // place.
  EXPECT_EQ(persons.LocationBits(place, jan), 129);
  marriages.DeleteMarriage(first);
  // Jan's second marriage is at the same place and holds his bit, while Ann has no other marriage
  // there and drops to 0.
  EXPECT_EQ(persons.LocationBits(place, jan), 129);
  EXPECT_EQ(persons.LocationBits(place, ann), 0);
  EXPECT_EQ(persons.LocationBits(place, eva), 128);

  // Moving the marriage elsewhere moves the bits of both spouses.
  MarriageRecord before, after;
  ASSERT_TRUE(marriages.Read(second, before));
  after = before;
  // The location key is built from state and county, so a new state alone makes it another place.
  after.state = "PA";
  marriages.RewriteMarriage(second, before, after);
  EXPECT_EQ(persons.LocationBits(place, jan), 1);
  EXPECT_EQ(persons.LocationBits(LocationKey("PA", greene), eva), 128);
  marriages.DeleteMarriage(second);
  // Only Jan's birth is left. Items whose last bit was cleared are gone from the index, not kept
  // with the value 0.
  EXPECT_EQ(locations.items(), (Items{{place + PersonKey(jan), 1}}));
}

// The record owns three lines (county, place, remark) and two text dates, and each has to be given
// up along with the keys and location bits.
TEST_F(MarriagesTest, DeleteMarriageTakesEverythingTheRecordOwned) {
  MarriageRecord m = Marriage(jan, ann, 0, "NY", lines.Add(kCountyPool, "Greene"));
  m.place = lines.Add(kLinePool, "Oak Hill");
  m.remark = lines.Add(kLinePool, "by the judge");
  m.date = StoredDate::TextDate(textDates.AddText("spring of that year"));
  m.secondDate = StoredDate::TextDate(textDates.AddText("later"));
  const int n = marriages.AddMarriage(m);
  marriages.DeleteMarriage(n);
  EXPECT_TRUE(marriageKeys.items().empty());
  EXPECT_TRUE(locations.items().empty());
  EXPECT_TRUE(textDates.texts.empty());
  EXPECT_EQ(lines.released.size(), 3u);
  EXPECT_EQ(marriageFile.FreeRecords(), 1);
  MarriageRecord gone;
  EXPECT_FALSE(marriages.Read(n, gone));
}

TEST_F(MarriagesTest, ADiscardedEditGivesUpOnlyWhatItMade) {
  MarriageRecord kept = Marriage(jan, ann, 0, "NY", lines.Add(kCountyPool, "Greene"));
  kept.place = lines.Add(kLinePool, "Oak Hill");
  kept.date = StoredDate::TextDate(textDates.AddText("in the spring"));
  ASSERT_NE(marriages.AddMarriage(kept), 0);
  // The copy shares the county, place and date references with kept. Releasing one of those would
  // leave the stored record pointing at a freed line or text.
  MarriageRecord edited = kept;
  edited.remark = lines.Add(kLinePool, "a new remark");
  edited.secondDate = StoredDate::TextDate(textDates.AddText("later"));
  marriages.DiscardMarriageEdit(kept, edited);
  EXPECT_EQ(lines.released, (std::vector<std::pair<PoolKind, uint16_t>>{
                                {kLinePool, edited.remark}}));
  EXPECT_EQ(textDates.texts.size(), 1u);  // the record's own text date stays
  EXPECT_EQ(lines.LineText(kLinePool, kept.place), "Oak Hill");
  // A dropped Add gives up everything it made.
  lines.released.clear();
  // Against an empty record nothing is shared. The county and the place make the two lines, as
  // kept has no remark.
  marriages.DiscardMarriageEdit(MarriageRecord{}, kept);
  EXPECT_EQ(lines.released.size(), 2u);
  EXPECT_TRUE(textDates.texts.empty());
}

TEST_F(MarriagesTest, PanelLines) {
  const uint16_t greene = lines.Add(kCountyPool, "Greenfield");
  MarriageRecord divorce = Marriage(jan, eva, 1850);
  divorce.kind = kDivorceKind;
  MarriageRecord wedding = Marriage(jan, ann, 1842, "NY", greene);
  wedding.place = lines.Add(kLinePool, "Oak Hill");
  // The later marriage is added first, so the panel's order must come from the dates and not from
  // the record numbers.
  marriages.AddMarriage(divorce);
  marriages.AddMarriage(wedding);
  // Tom names Jan as spouse but has no marriage record; Ann names him too but shows above.
  PersonRecord r;
  for (int naming : {tom, ann}) {
    persons.Read(naming, r);
    // Taken before the spouse changes, because Reindex needs the old fields beside the new record.
    const IndexedFields before = IndexedFields::Of(r);
    r.spouse = static_cast<int16_t>(jan);
    persons.Write(naming, r);
    persons.Reindex(naming, before, r);
  }
  const DateSettings dates;
  const NameOptions names;
  MarriagePanel panel = marriages.MarriageLines(jan, 5, dates, names);
  // Two marriages and one listing. Ann's naming of Jan adds no line, as her marriage to him is
  // already shown.
  ASSERT_EQ(panel.lines.size(), 3u);
  EXPECT_EQ(panel.lines[0].substr(0, 50), "1842 Oak Hill, Greenfield Co NY to #2 Ann SMITH   ");
  EXPECT_EQ(panel.lines[1].substr(0, 30), "Div: 1850 from #3 Eva ROSS    ");
  EXPECT_EQ(panel.lines[2].substr(0, 32), "Listed as SPOUSE of #4 Tom ROSS ");
  for (const std::string& line : panel.lines) EXPECT_EQ(line.size(), 80u);
  EXPECT_TRUE(panel.marriageMark);
  EXPECT_FALSE(panel.more);
  EXPECT_FALSE(panel.beep);
  EXPECT_EQ(panel.firstSpouse, ann);

  // Fewer rows: " + more " is due for what did not fit.
  EXPECT_TRUE(marriages.MarriageLines(jan, 2, dates, names).more);
  EXPECT_TRUE(marriages.MarriageLines(jan, 1, dates, names).more);
  // Only the listing: the first spouse comes from it.
  panel = marriages.MarriageLines(tom, 5, dates, names);
  // Tom's own record names Jan, but the panel lists only those who name Tom, and nobody does yet.
  EXPECT_TRUE(panel.lines.empty());
  persons.Read(jan, r);
  r.spouse = static_cast<int16_t>(tom);
  persons.Write(jan, r);
  // Here r already holds the new spouse, so the old fields are spelled out, with zeros for the
  // numbers Jan did not have.
  persons.Reindex(jan, IndexedFields{r.name, 0, 0, 0, r.childNumber}, r);
  panel = marriages.MarriageLines(tom, 5, dates, names);
  ASSERT_EQ(panel.lines.size(), 1u);
  // A listing alone is not a marriage line, so the mark stays off although a first spouse is
  // known.
  EXPECT_FALSE(panel.marriageMark);
  EXPECT_EQ(panel.firstSpouse, jan);
  // A spouse that is no longer a person shows the deleted name with the beep.
  DeletePersonRecord(eva);
  panel = marriages.MarriageLines(jan, 5, dates, names);
  EXPECT_TRUE(panel.beep);
  // The marriage record outlives the person, so its line keeps its place and the spouse's number.
  EXPECT_EQ(panel.lines[1].substr(0, 32), "Div: 1850 from #3 DELETED PERSON");
}

}  // namespace
}  // namespace kscrib
