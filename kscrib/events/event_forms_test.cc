/*
 * Drives the event forms with scripted keys over in-memory files, then checks the stored records,
 * the person's references, the location bits and the text on the screen. The fixture wires up the
 * whole chain from files to forms, and Open plays one script from opening a form to its closing.
 * The forms change the PersonRecord handed to them, so a test passes the same one to each Open to
 * carry its references along. Free record counts show whether deleted records were given back.
 */
#include "kscrib/events/event_screens.h"

#include <gtest/gtest.h>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/entry/entry_test_support.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/memory_files.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

using platform::AltLetter;

// Members are built in the order declared, and later ones are given earlier ones to work on, so
// files and indexes must stay above persons, pools and records, and forms must stay last.
struct FormFixture : ::testing::Test, testing::EntryFixture {
  MemoryRecordFile personFile{kPersonRecordSize}, christenFile{kChristeningRecordSize},
      migrations{kImmigrationRecordSize}, deaths{kDeathsRecordSize}, wills{kWillRecordSize},
      lds{kOrdinanceRecordSize}, sources{kSourceRecordSize},
      lineFile{kLinePoolRecordLength}, countyFile{kCountyPoolRecordLength};
  MemoryIndex names{15, true}, children{5, true}, spouses{2, true}, marriageKeys{7, true},
      locations{6, false}, deathIndex{2, true}, lineKeys{2, true};
  Persons persons{PersonFiles{personFile, names, children, spouses, marriageKeys, locations},
                  nullptr};
  TextLinePools pools{lineKeys};
  TextLineFields fields{pools, screen, editor};
  PoolFamilyLines lines{pools, lineKeys, lineFile, countyFile};
  MapTextDates textDates;
  DateSettings dateSettings;
  Settings settings{hm.files, "/nonexistent/KSCRIB.BIN"};
  EventRecords records{persons,
                       EventFiles{christenFile, migrations, deaths, wills, lds, sources, deathIndex},
                       lines, textDates};
  // The forms hold this by reference as their open mark, which lets Open check that each run
  // cleared it.
  bool mark = false;
  EventScreens forms{EventFormParts{screen, keys, editor, prompts, fields, lineFile, countyFile,
                                    textDates, dateSettings, settings, records, mark,
                                    context}};

  // A new person has nothing in the indexes yet, so Reindex compares against empty old fields.
  int AddPerson(const std::string& surname, const std::string& given) {
    const int n = persons.Add().number;
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName(surname, given);
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }
  // Opens a form of person over the scripted keys; returns the key handed back.
  uint8_t Open(uint8_t alt, PersonRecord& person, int number, const std::string& script,
               OpenedBy by = OpenedBy::kAltKey, uint8_t ledIn = code::kNoOp) {
    // Keys queued with hm.Key before the call are read ahead of the script; the setting test
    // relies on that.
    testing::Script(hm, script);
    uint8_t key = ledIn;
    RunToEnd([&] { forms.Open(alt, person, number, key, by); });
    EXPECT_FALSE(mark);
    return key;
  }
  // Adds the county when it is not in the pool, so asking for the bits of an unknown county also
  // grows the pool.
  uint16_t County(const std::string& text) {
    bool added = false;
    return pools.FindOrAddLine(countyFile, kCountyPool, text, &added);
  }
  int Bits(const std::string& state, const std::string& county, int person) {
    return persons.LocationBits(LocationKey(state, County(county)), person);
  }
  std::string Line(uint16_t ref) { return pools.LineText(lineFile, ref); }
};

TEST_F(FormFixture, ChristeningAddEditMoveAndDelete) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  // Five fields, each ended by Enter; Enter on the fifth ends the editor, and Q leaves the menu.
  uint8_t key = Open(code::kAltC, person, p, "A1801{Enter}de{Enter}Kent{Enter}Dover{Enter}by Rev. Smith{Enter}Q");
  EXPECT_EQ(key, code::kNoOp);
  ASSERT_NE(person.christening, 0);
  ChristeningRecord c;
  ASSERT_TRUE(records.ReadChristening(person.christening, p, c));
  EXPECT_EQ(c.person, p);
  EXPECT_EQ(c.state, "DE");
  EXPECT_EQ(pools.LineText(countyFile, c.county), "Kent");
  EXPECT_EQ(Line(c.place), "Dover");
  EXPECT_EQ(Line(c.note), "by Rev. Smith");
  EXPECT_EQ(DecodeDate(c.date).year, 1801);
  EXPECT_EQ(Bits("DE", "Kent", p), location_bit::kChristening);
  EXPECT_EQ(hm.Text(2, 5, 1), "C");
  // The ditto keeps the state as typed, while the record above holds it as DE.
  EXPECT_EQ(settings.block().placeStateDitto, "de");

  // The county changes: the bit follows; two more edits leave no stale bit behind.
  Open(code::kAltC, person, p, "E{Enter}{Enter}{Esc}Sussex{F10}E{F10}E{F10}Q");
  // Two Enters passed the date and the state, Esc emptied the county, and F10 ended the editor
  // there. The remembered key still named Kent, so its bit was cleared.
  EXPECT_EQ(Bits("DE", "Kent", p), 0);
  EXPECT_EQ(Bits("DE", "Sussex", p), location_bit::kChristening);

  // N keeps the record and returns to the menu; only the second D, answered Y, deletes it.
  Open(code::kAltC, person, p, "DNDYQ");
  EXPECT_EQ(person.christening, 0);
  EXPECT_EQ(Bits("DE", "Sussex", p), 0);
  EXPECT_EQ(christenFile.FreeRecords(), 1);
  EXPECT_EQ(hm.Text(2, 5, 1), "\xCD");
}

TEST_F(FormFixture, PopupHandsBackTheKeyThatLedInAndABadReferenceIsReset) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  person.christening = 7;  // beyond the file
  // Leaving with Q gives back the Down that led in, and the reference to a missing record becomes
  // 0.
  EXPECT_EQ(Open(code::kAltC, person, p, "Q", OpenedBy::kPopup, code::kDown), code::kDown);
  EXPECT_EQ(person.christening, 0);
  // Up is handed back as itself, although Down led in.
  EXPECT_EQ(Open(code::kAltC, person, p, "{Up}", OpenedBy::kPopup, code::kDown), code::kUp);
  EXPECT_EQ(Open(code::kAltC, person, p, "{Esc}", OpenedBy::kPopup, code::kEnter), code::kEnter);
  EXPECT_EQ(Open(code::kAltC, person, p, "{F10}", OpenedBy::kAltKey), code::kNoOp);
}

TEST_F(FormFixture, ChristeningPopupSettingFlipsOnlyWithAltC) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  // Read first, so the test holds whichever way the setting starts.
  const bool before = settings.options().christeningFormAuto;
  // The first Alt-C opens the setting screen, the others flip it.
  hm.Key(AltLetter('C'));
  hm.Key(AltLetter('C'));
  hm.Key(AltLetter('C'));
  // Not the flip key, so it closes the setting screen; the Q of the script then leaves the form.
  hm.Key(platform::Ascii('x'));
  Open(code::kAltC, person, p, "Q");
  EXPECT_EQ(settings.options().christeningFormAuto, before);  // flipped twice
  hm.Key(AltLetter('C'));
  hm.Key(AltLetter('C'));
  hm.Key(platform::Ascii('C'));  // a plain key ends the screen, unflipped
  Open(code::kAltC, person, p, "Q");
  // One flip this time, starting again from the value in before.
  EXPECT_NE(settings.options().christeningFormAuto, before);
}

TEST_F(FormFixture, ImmigrationOriginAndDestinationBits) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  Open(code::kAltI, person, p, "A1850{Enter}Ireland{Enter}Cork{Enter}NY{Enter}Kings{Enter}Brooklyn{Enter}ship{Enter}Q");
  ImmigrationRecord m;
  ASSERT_TRUE(records.ReadImmigration(person.immigration, p, m));
  // The country of origin is indexed like a county, under the state code X.
  EXPECT_EQ(Bits("X", "Ireland", p), location_bit::kOrigin);
  EXPECT_EQ(Bits("NY", "Kings", p), location_bit::kDestination);
  EXPECT_EQ(hm.Text(6, 5, 1), "I");
  // Clearing the country takes the origin bit.
  Open(code::kAltI, person, p, "E{Enter}{Esc}{F10}Q");
  // Read again, since m still holds the record as it was before the edit.
  ASSERT_TRUE(records.ReadImmigration(person.immigration, p, m));
  EXPECT_EQ(m.originCountry, 0);
  EXPECT_EQ(Bits("X", "Ireland", p), 0);
  // The destination key did not change, so the editor left its bit alone.
  EXPECT_EQ(Bits("NY", "Kings", p), location_bit::kDestination);
}

TEST_F(FormFixture, WillKindAndBit) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  Open(code::kAltW, person, p, "A1880{Enter}1881{Enter}x{Enter}{BS}w{Enter}PA{F10}Q");
  WillRecord w;
  ASSERT_TRUE(records.ReadWill(person.will, p, w));
  // The x was not accepted as a kind: Enter stayed on the field until the backspace and w replaced
  // it.
  EXPECT_EQ(w.kind, kWill);
  EXPECT_EQ(w.state, "PA");
  EXPECT_EQ(DecodeDate(w.probate).year, 1881);
  // F10 ended the editor at the state, so the county reference in the key is 0.
  EXPECT_EQ(persons.LocationBits(LocationKey("PA", 0), p), location_bit::kWill);
  EXPECT_EQ(hm.Text(14, 5, 3), "W/E");
  std::string label;
  StoredDate date;
  ASSERT_TRUE(forms.WillLine(person.will, label, date));
  EXPECT_EQ(label, " Will/Prbt");
  // The line carries the date of the will, 1880, not the probate date, 1881.
  EXPECT_EQ(DecodeDate(date).year, 1880);
}

TEST_F(FormFixture, BurialsShareACemeteryThroughRename) {
  const int p = AddPerson("Doe", "Jane"), q = AddPerson("Roe", "Rick");
  PersonRecord jane, rick;
  persons.Read(p, jane);
  persons.Read(q, rick);
  // A new cemetery for Jane; an empty search abandons without storing.
  Open(code::kAltB, rick, q, "A{Enter}");
  EXPECT_EQ(rick.burial, 0);
  Open(code::kAltB, jane, p,
       "AOak Hill{Enter}YOH{Enter}{Enter}{Enter}{Enter}Doe{Enter}Jane{F10}Q");
  // Y accepts the new cemetery, OH is its state, and the three bare Enters leave the fields before
  // the tombstone name empty.
  ASSERT_NE(jane.burial, 0);
  EXPECT_EQ(settings.block().cemeteryDitto, "Oak Hill");
  // Rick is buried there too: the search offers it; a second E stores no second burial.
  Open(code::kAltB, rick, q, "Aoak{Enter}YRoe{F10}E{F10}Q");
  BurialRecord bj, br;
  CemeteryRecord cem;
  ASSERT_TRUE(records.ReadBurial(jane.burial, p, bj));
  ASSERT_TRUE(records.ReadBurial(rick.burial, q, br, &cem));
  EXPECT_EQ(bj.cemetery, br.cemetery);
  EXPECT_EQ(deaths.RecordCount(), 4);  // header, cemetery, two burials
  EXPECT_EQ(records.BurialsIn(bj.cemetery).size(), 2u);
  // The length of 4 keeps the zero byte after the surname, which a plain literal would lose; no
  // given name follows it.
  EXPECT_EQ(br.name, std::string("Roe\0", 4));
  EXPECT_EQ(persons.LocationBits(LocationKey("OH", 0), p), location_bit::kBurial);
  EXPECT_EQ(persons.LocationBits(LocationKey("OH", 0), q), location_bit::kBurial);

  // Renamed from Rick's form, Jane's burial shows the new name.
  Open(code::kAltB, rick, q, "CYY{Esc}Elm Park{Enter}Q");
  // Jane's burial holds only the cemetery's number, so the new name reaches her without a change
  // to her own record.
  EXPECT_EQ(forms.CemeteryName(jane.burial), "Elm Park Cemetery");
  EXPECT_EQ(hm.Text(13, 12, 17), "Elm Park Cemetery");
  // The search ignores case. Finding no oak shows that the record was renamed and not copied.
  EXPECT_EQ(records.CemeteriesMatching("elm").size(), 1u);
  EXPECT_TRUE(records.CemeteriesMatching("oak").empty());

  // No Q follows, yet Open expects the mark cleared: this form closes itself after a delete.
  Open(code::kAltB, jane, p, "DY");
  EXPECT_EQ(jane.burial, 0);
  // Rick's burial stays, and so does the cemetery they shared.
  EXPECT_EQ(records.BurialsIn(bj.cemetery).size(), 1u);
  EXPECT_EQ(persons.LocationBits(LocationKey("OH", 0), p), 0);
  EXPECT_EQ(hm.Text(13, 12, 3), "   ");
}

TEST_F(FormFixture, SourceListStoresSortedAndShrinks) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  Open(code::kAltS, person, p, "8{Enter}a{Enter}2{Enter}b{Enter}8{Enter}c{Enter}1{Enter}d{Enter}{Enter}{Enter}");
  SourceChain chain = records.ReadSources(person.sources);
  ASSERT_EQ(chain.citations.size(), 4u);
  EXPECT_EQ(chain.records.size(), 2u);
  // Entered as 8, 2, 8, 1 and stored by type. The two citations of type 8 keep the order they were
  // typed in, so c comes last.
  EXPECT_EQ(chain.citations[0], (Citation{1, "d"}));
  EXPECT_EQ(chain.citations[3], (Citation{8, "c"}));
  EXPECT_EQ(hm.Text(12, 5, 1), "S");
  // Rows 3 and 4 emptied: one record left.
  Open(code::kAltS, person, p, "{PgDn}{Up}{Esc}{Up}{Up}{Esc}{F10}");
  chain = records.ReadSources(person.sources);
  EXPECT_EQ(chain.citations, (std::vector<Citation>{{1, "d"}, {2, "b"}}));
  EXPECT_EQ(chain.records.size(), 1u);
  // Two citations fit in one record, so the second record of the chain was freed.
  EXPECT_EQ(sources.FreeRecords(), 1);
  // The list keeps the blanks of a citation, and only while it is open.
  Open(code::kAltS, person, p, "{PgDn}8{Enter}  p. 12 {F10}");
  chain = records.ReadSources(person.sources);
  ASSERT_EQ(chain.citations.size(), 3u);
  EXPECT_EQ(chain.citations[2].text, "  p. 12 ");
  // The flag belongs to the line editor shared by all forms; left set, it would keep blanks in
  // their fields too.
  EXPECT_FALSE(context.keepBlanks);
}

TEST_F(FormFixture, OrdinancesLoadEditAndSave) {
  const int p = AddPerson("Doe", "John");
  PersonRecord person;
  persons.Read(p, person);
  // These fields are edited without Open: Load fills them, EditField changes one, and Save writes
  // the record and sets the person's reference.
  OrdinanceFields& o = forms.ordinances();
  o.Load(person);
  testing::Script(hm, "SLC{Enter}");
  uint8_t key = 0;
  RunToEnd([&] { o.EditField(24, key); });
  o.Save(person);
  OrdinanceRecord r;
  ASSERT_TRUE(records.ReadOrdinances(person.ordinances, r));
  // Field 24 is the code of the second ordinance, index 1.
  EXPECT_EQ(r.ordinances[1].code, "SLC");
  o.Show(person);
  EXPECT_EQ(hm.Text(62, 20, 3), "SLC");
  o.Load(person);
  testing::Script(hm, "{Esc}{Enter}");
  RunToEnd([&] { o.EditField(24, key); });
  o.Save(person);
  // With its only code cleared the record is empty, so Save frees it and sets the reference to 0.
  EXPECT_EQ(person.ordinances, 0);
  EXPECT_EQ(lds.FreeRecords(), 1);
}

}  // namespace
}  // namespace kscrib
