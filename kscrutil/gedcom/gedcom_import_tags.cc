// The tag table of the import: one mapping function per INDI tag, with the events,
// citations, texts and notes they store.
#include <algorithm>

#include "kscrib/notes/history_file.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/gedcom/gedcom_importer.h"

namespace kscrutil::importing {

namespace {

// Lower-case name particles that go between the particle marks when a file gives no SPFX.
constexpr std::string_view kParticles[] = {"van der", "van den", "von der", "van de", "de la",
                                           "van",     "von",     "de",      "der",    "den",
                                           "du",      "da",      "di",      "del",    "della",
                                           "des",     "le",      "la",      "ten",    "ter",
                                           "zu",      "af",      "av"};

constexpr char kOpenMark = '\xAE', kCloseMark = '\xAF';  // « and » in code page 437

}  // namespace

// MapIndividuals looks each INDI child up here by tag. Where tags share a function, it tells them
// apart by n.tag. A new tag is limited to its first occurrence unless it also joins the repeatable
// list in MapIndividuals, and an ordinance tag must stand in kOrdinanceTags as well.
const Importer::TagEntry Importer::kIndividualTags[] = {
    {"NAME", &Importer::MapName},         {"SEX", &Importer::MapSex},
    {"BIRT", &Importer::MapBirth},        {"DEAT", &Importer::MapDeath},
    {"OCCU", &Importer::MapOccupation},   {"NOTE", &Importer::MapNote},
    {"FAMC", &Importer::MapFamilyLink},   {"FAMS", &Importer::MapFamilyLink},
    {"_SPOU", &Importer::MapFamilyLink},  {"CHR", &Importer::MapChristening},
    {"BAPM", &Importer::MapChristening},  {"BURI", &Importer::MapBurial},
    {"IMMI", &Importer::MapMigration},    {"EMIG", &Importer::MapMigration},
    {"NATU", &Importer::MapMigration},    {"WILL", &Importer::MapWill},
    {"PROB", &Importer::MapWill},         {"SLGC", &Importer::MapOrdinance},
    {"BAPL", &Importer::MapOrdinance},    {"ENDL", &Importer::MapOrdinance},
    {"SLGS", &Importer::MapOrdinance},    {"SOUR", &Importer::MapSource},
};

// Fills one PersonRecord per INDI in memory and gathers burials, migration, wills, ordinances,
// citations and notes in events_ for StoreEvents. It replaces the whole entry in records_, so it
// has to run before LinkParents sets parents and spouses there.
void Importer::MapIndividuals(const std::vector<const GedcomNode*>& individuals, Counts& counts) {
  for (const GedcomNode* indi : individuals) {
    const int number = NumberOf(indi->xref);
    PersonRecord r = PersonRecord::NewPerson();
    std::set<std::string> seen;
    // Date, Place and MapEvent send overflowing text to the notes of current_, and MapMigration
    // and MapWill look at sibling tags through indi_, so both must be set before a mapping
    // function runs.
    current_ = number;
    indi_ = indi;
    for (const GedcomNode& c : indi->children) {
      const TagEntry* entry = nullptr;
      for (const TagEntry& e : kIndividualTags)
        if (c.tag == e.tag) entry = &e;
      if (!entry) {
        log_.LeftOut(c, "not a record type of this database");
        continue;
      }
      // The event tags keep their first occurrence themselves.
      const bool repeatable = c.tag == "FAMC" || c.tag == "FAMS" || c.tag == "NOTE" ||
                              c.tag == "SOUR" || c.tag == "CHR" || c.tag == "BAPM" ||
                              c.tag == "BURI" || c.tag == "IMMI" || c.tag == "EMIG" ||
                              c.tag == "NATU" || c.tag == "WILL" || c.tag == "PROB" ||
                              c.tag == "SLGC" || c.tag == "BAPL" || c.tag == "ENDL" ||
                              c.tag == "SLGS";
      // The insert runs for each tag that has an entry. Of the tags in the table, this holds back
      // a second NAME, SEX, BIRT, DEAT, OCCU or _SPOU; nothing below the repeated line is mapped.
      if (!seen.insert(c.tag).second && !repeatable) {
        log_.LeftOut(c, "only the first " + c.tag + " is kept");
        continue;
      }
      (this->*(entry->map))(c, r, number);
    }
    records_[number] = r;
    ++counts.persons;
  }
  // With current_ at 0, AddNote drops its text and MapEvent logs notes and sources as left out, so
  // nothing mapped later lands on the last person by accident.
  current_ = 0;
  indi_ = nullptr;

}

// Converts value, not n.value, so that callers can pass trimmed, joined or looked-up text; n only
// gives the log its line number and tag. Each changed character run reported by the conversion is
// counted and logged on every call.
std::string Importer::Text(const GedcomNode& n, const std::string& value) {
  std::vector<TextChange> changes;
  std::string text = Utf8ToCp437(value, &changes);
  for (const TextChange& c : changes) {
    ++log_.changed;
    log_.Add(n.line, n.tag + ": " + DescribeChange(c));
  }
  return text;
}

// Returns the number of the text's line in the pool, adding the line if it is new. 0 stands for no
// text, which is why callers test fields such as note and county against 0.
uint16_t Importer::Line(kscrib::PoolKind kind, const std::string& text) {
  if (text.empty()) return 0;
  bool added = false;
  return db_.pools.FindOrAddLine(db_.Pool(kind), kind, text, &added);
}

// A standard date is returned as it is, an empty value gives an empty StoredDate, and anything
// else becomes a text date. A widened or cut value also goes whole into the notes of current_,
// which must therefore be the person concerned; with 0 the note is dropped.
kscrib::StoredDate Importer::Date(const GedcomNode& n) {
  GedcomDateImport d = ImportGedcomDate(Text(n, n.value));
  if (d.kind == GedcomDateKind::kStandard && d.widened) {
    ++log_.changed;
    log_.Add(n.line, "DATE " + Clipped(d.whole) + ": widened to " +
                         ExportGedcomDate(d.date, "") +
                         " (the nearest date the database holds), whole in the history notes");
    AddNote(current_, "Date: " + d.whole);
  }
  if (d.kind == GedcomDateKind::kStandard) return d.date;
  if (d.kind == GedcomDateKind::kEmpty) return {};
  if (d.cut) {
    ++log_.changed;
    log_.Add(n.line, "DATE " + Clipped(d.whole) + ": kept as the text date \"" + d.text +
                         "\" (23 characters at most), whole in the history notes");
    AddNote(current_, "Date: " + d.whole);
  }
  // The text is added to the text date file at once and the record only refers to it, so call Date
  // only for a value that is going to be kept.
  return kscrib::StoredDate::TextDate(db_.textDates.AddText(d.text));
}

// Overwrites all three results, also with an empty state or a 0 where the place lacks that part.
// The state is kept as text, county and place as pool line numbers.
void Importer::Place(const GedcomNode& n, std::string& state, uint16_t& county,
                     uint16_t& place) {
  const std::string text = Text(n, n.value);
  PlaceFields p = SplitGedcomPlace(text);
  if (p.cut) {
    ++log_.changed;
    // The split fields are in code page 437 by now while n.value is still the file's own text, so
    // they are converted back to keep this log line in one encoding.
    log_.Add(n.line, "PLAC " + Clipped(n.value) + ": cut to county \"" + Cp437ToUtf8(p.county) +
                         "\" and place \"" + Cp437ToUtf8(p.place) +
                         "\", whole in the history notes");
    AddNote(current_, "Place: " + text);
  }
  state = p.state;
  county = Line(kscrib::kCountyPool, p.county);
  place = Line(kscrib::kLinePool, p.place);
}

// Shared by the events: the first DATE and PLAC fill the caller's fields, sources are cited under
// the type for the date or the place, and what nobody takes is logged. EventExtras says which
// source types apply, where a note line may go and which children the caller handles itself.
void Importer::MapEvent(const GedcomNode& n, kscrib::StoredDate& date, std::string& state,
                        uint16_t& county, uint16_t& place, const EventExtras& x) {
  // Flags, not tests of the results, because a first DATE or PLAC with an empty value still counts
  // as the first; a second one is logged and does not fill the gap.
  bool haveDate = false, havePlace = false;
  for (const GedcomNode& c : n.children) {
    // The caller's function comes first so that it can divert even DATE and PLAC, as StoreBurial
    // and the EMIG branch do. Returning false hands the child back to the general handling below.
    if (x.own && x.own(c)) continue;
    if (c.tag == "DATE" && !haveDate) {
      date = Date(c);
      haveDate = true;
    } else if (c.tag == "PLAC" && !havePlace) {
      Place(c, state, county, place);
      havePlace = true;
      for (const GedcomNode& s : c.children)
        if (s.tag == "SOUR" && current_) Cite(s, x.placeSource, current_);
    } else if (c.tag == "SOUR" && current_) {
      Cite(c, x.dateSource, current_);
    } else if (c.tag == "NOTE" && current_) {
      const std::string text = Text(c, NoteText(c));
      // ShortLine returns 0 when a note is too long for a line, so the field stays open: of two
      // notes with 80 and 20 characters, the first goes to the history notes and the second
      // becomes the note line.
      if (x.note && *x.note == 0) *x.note = ShortLine(c, text, n.tag + " note", current_);
      else AddNote(current_, n.tag + " note: " + text);
    } else {
      log_.LeftOut(c, "not kept with the " + n.tag + " event");
    }
  }
}

// Appends one note to the person's history notes, split into lines. Person 0 and empty text are
// ignored, so callers need not test for them.
void Importer::AddNote(int person, const std::string& text) {
  if (person == 0 || text.empty()) return;
  std::vector<std::string>& notes = events_[person].notes;
  // In the program's own files the notes follow each other without an added line, as a blank one
  // would not be part of the file's text.
  if (!notes.empty() && !fromKscrib_) notes.emplace_back();  // an empty line between notes
  // The bound is <= so that text ending in a line break keeps its empty last line: "a\n" gives the
  // two lines "a" and "".
  for (size_t p = 0; p <= text.size();) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    notes.push_back(text.substr(p, e - p));
    p = e + 1;
  }
}

// Returns the pool line for text that fits, or 0 after moving longer or multi-line text to the
// history notes under label. The text must have been through Text already: in code page 437 its
// size in bytes is its number of characters.
uint16_t Importer::ShortLine(const GedcomNode& n, const std::string& text,
                             const std::string& label, int person) {
  if (text.find('\n') == std::string::npos && text.size() <= kMaxPlaceText)
    return Line(kscrib::kLinePool, text);
  ++log_.changed;
  log_.Add(n.line, n.tag + ": longer than one line of 60 characters, kept in the history notes");
  AddNote(person, label + ": " + text);
  return 0;
}

// Builds one line of citation text and adds it to the person's citations, which StoreEvents writes
// later. The person must not be 0: unlike AddNote, this does not test for it and would make an
// entry for nobody.
void Importer::Cite(const GedcomNode& s, uint8_t type, int person) {
  std::string text;
  // For a pointer the text is the record's title, else its abbreviation, else its text. If the
  // record is not found the text stays empty, and a PAGE alone can still make the citation.
  if (s.IsPointer()) {
    const GedcomNode* record = file_.Record(s.value);
    if (record) {
      text = record->ChildValue("TITL");
      if (TrimSpaces(text).empty()) text = record->ChildValue("ABBR");
      if (TrimSpaces(text).empty()) text = record->ChildValue("TEXT");
    }
  } else {
    text = s.value;
  }
  text = std::string(TrimSpaces(text));
  const std::string page(TrimSpaces(s.ChildValue("PAGE")));
  // A title "Parish register" with page "12" becomes "Parish register, 12"; without a title the
  // page stands alone as "12".
  if (!page.empty()) text += (text.empty() ? "" : ", ") + page;
  for (const GedcomNode& c : s.children) {
    if (c.tag == "_TYPE") {
      const std::string t(TrimSpaces(c.value));
      // A _TYPE of one digit from 1 to 8 overrides the type the caller derived from the place of
      // the SOUR in the file; other values leave the caller's type in force.
      if (t.size() == 1 && t[0] >= '1' && t[0] <= '8') type = static_cast<uint8_t>(t[0] - '0');
    } else if (c.tag != "PAGE") {
      log_.LeftOut(c, "not kept with the citation");
    }
  }
  text = Text(s, text);
  // A citation is one line, but a source record's TEXT may run over several.
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text.empty()) {
    log_.LeftOut(s, "a source without a title or page");
    return;
  }
  std::vector<kscrib::Citation>& citations = events_[person].citations;
  // Tested before the length, so that a source beyond the limit goes whole into the notes with one
  // log entry and is not cut first.
  if (citations.size() >= static_cast<size_t>(kscrib::kMaxCitations)) {
    ++log_.changed;
    log_.Add(s.line, "SOUR: more than 21 sources, kept in the history notes");
    AddNote(person, "Source: " + text);
    return;
  }
  if (text.size() > kMaxPlaceText) {
    ++log_.changed;
    log_.Add(s.line, "SOUR: cut to 60 characters, whole in the history notes");
    AddNote(person, "Source: " + text);
    text = CutAtBoundary(text, kMaxPlaceText);
  }
  citations.push_back({type, text});
}

// Splits NAME at the slashes, lets SURN and GIVN override the parts, marks the particles, adds the
// suffix and composes the stored name. "Jan /van Dijk/ jr" gives the given names "Jan jr" and the
// surname "van Dijk", with "van" set between the marks.
void Importer::MapName(const GedcomNode& n, PersonRecord& r, int) {
  const std::string value = Text(n, n.value);
  std::string surname, given, nameSuffix;
  const size_t a = value.find('/');
  // Without a first slash there is no second to look for. With a first slash only, b is npos and
  // the surname runs to the end of the value.
  const size_t b = a == std::string::npos ? a : value.find('/', a + 1);
  if (a == std::string::npos) {
    given = std::string(TrimSpaces(value));
  } else {
    surname = std::string(TrimSpaces(value.substr(a + 1, b == std::string::npos ? b : b - a - 1)));
    given = std::string(TrimSpaces(value.substr(0, a)));
    if (b != std::string::npos) nameSuffix = std::string(TrimSpaces(value.substr(b + 1)));
  }
  // SURN and GIVN give the parts exactly (a "/" inside one cannot stand in NAME); SPFX and
  // NPFX go in front of them where they are not there already.
  auto prefixed = [&](const char* prefixTag, std::string part) {
    const GedcomNode* p = n.Child(prefixTag);
    const std::string prefix = p ? std::string(TrimSpaces(Text(*p, p->value))) : std::string();
    // The blank is part of the comparison so that only a whole word counts as present: with SPFX
    // "van", "Dijk" becomes "van Dijk", "van Dijk" stays, and "vanderbilt" gets the prefix in
    // front.
    if (!prefix.empty() && part.compare(0, prefix.size() + 1, prefix + " ") != 0 && part != prefix)
      part = prefix + " " + part;
    return part;
  };
  const GedcomNode* surn = n.Child("SURN");
  const GedcomNode* givn = n.Child("GIVN");
  if (surn && !TrimSpaces(surn->value).empty())
    surname = prefixed("SPFX", std::string(TrimSpaces(Text(*surn, surn->value))));
  if (givn && !TrimSpaces(givn->value).empty())
    given = prefixed("NPFX", std::string(TrimSpaces(Text(*givn, givn->value))));
  // A suffix after the surname stays with the given names (NSFX below, when it gives one).
  if (!nameSuffix.empty() && !n.Child("NSFX")) given += (given.empty() ? "" : " ") + nameSuffix;
  // The particle: SPFX when the file gives it, else a lower-case particle word.
  auto mark = [](std::string& part, std::string_view particle) {
    // Something must follow the particle after a blank: a surname that is just "van", or one that
    // merely begins with those letters, is not marked.
    if (particle.empty() || part.size() <= particle.size() ||
        part.compare(0, particle.size(), particle) != 0 || part[particle.size()] != ' ')
      return false;
    // The blank after the particle comes along with the rest, so "van Dijk" becomes «van» Dijk.
    part = std::string(1, kOpenMark) + std::string(particle) + kCloseMark +
           part.substr(particle.size());
    return true;
  };
  const GedcomNode* spfx = n.Child("SPFX");
  // An SPFX that the surname does not begin with marks nothing, and the table is tried instead.
  if (!(spfx && mark(surname, TrimSpaces(Text(*spfx, spfx->value))))) {
    // The first match ends the search, so a longer particle must stand before a shorter one that
    // begins it: "van der Berg" is marked at "van der" because that entry precedes "van".
    for (std::string_view p : kParticles)
      if (mark(surname, p)) break;
  }
  if (const GedcomNode* npfx = n.Child("NPFX")) mark(given, TrimSpaces(Text(*npfx, npfx->value)));
  // A suffix given only as NSFX (not after the surname in NAME) joins the given names too.
  if (const GedcomNode* nsfx = n.Child("NSFX")) {
    const std::string suffix(TrimSpaces(Text(*nsfx, nsfx->value)));
    // A suffix already taken over from NAME or written in GIVN is not added twice: "Jan jr" with
    // NSFX "jr" stays as it is.
    const bool present = given.size() >= suffix.size() &&
                         given.compare(given.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!suffix.empty() && !present) given += (given.empty() ? "" : " ") + suffix;
  }
  for (const GedcomNode& c : n.children) {
    if (c.tag == "SOUR") Cite(c, kSourceName, current_);
    else if (c.tag != "GIVN" && c.tag != "SURN" && c.tag != "SPFX" && c.tag != "NPFX" && c.tag != "NSFX")
      log_.LeftOut(c, "not kept with the name");
  }
  // The 1 is for the separator between the two parts. The particle marks are in the strings by now
  // and count towards the length.
  if (surname.size() + given.size() + 1 > kscrib::kMaxNameLength) {
    ++log_.changed;
    log_.Add(n.line, "NAME " + Clipped(n.value) + ": cut to 60 characters");
    // The given names are cut where the field ends, without a blank left at the end, so
    // that the name reads back the same.
    if (surname.size() + 1 < static_cast<size_t>(kscrib::kMaxNameLength)) {
      // At a limit of 60, a surname of 10 characters leaves 49 for the given names.
      given = std::string(TrimSpaces(given.substr(0, kscrib::kMaxNameLength - 1 - surname.size())));
    }
  }
  r.name = kscrib::ComposeName(surname, given);
}

// U and an empty value leave the sex as NewPerson set it, without a log entry.
void Importer::MapSex(const GedcomNode& n, PersonRecord& r, int) {
  const std::string v = AsciiUpper(TrimSpaces(n.value));
  if (v == "M") r.sex = kscrib::kSexMale;
  else if (v == "F") r.sex = kscrib::kSexFemale;
  else if (v != "U" && !v.empty()) log_.LeftOut(n, "neither M nor F");
}

void Importer::MapBirth(const GedcomNode& n, PersonRecord& r, int) {
  // No note field is passed, so notes under BIRT go to the history notes, labelled "BIRT note".
  MapEvent(n, r.birthDate, r.birthState, r.birthCounty, r.birthPlace,
           {nullptr, kSourceBirth, kSourceBirthPlace, {}});
}

void Importer::MapDeath(const GedcomNode& n, PersonRecord& r, int) {
  MapEvent(n, r.deathDate, r.deathState, r.deathCounty, r.deathPlace,
           {nullptr, kSourceDeath, kSourceDeathPlace, {}});
  // A death without a date or place ("1 DEAT Y", or DEAT alone) says the person died: kept
  // as the text date export writes back as DEAT Y.
  if (!n.Child("DATE") && !n.Child("PLAC")) {
    // The value counts only when both DATE and PLAC are missing. Anything but Y or nothing, such
    // as "DEAT N", is logged and leaves the person without a death date.
    const std::string v = AsciiUpper(TrimSpaces(n.value));
    if (v.empty() || v == "Y")
      r.deathDate = kscrib::StoredDate::TextDate(db_.textDates.AddText(kDeceasedText));
    else log_.LeftOut(n, "a death is DEAT Y or has a DATE");
  }
}

// CHR and BAPM share the one christening record, and whichever comes first in the file gets it.
// Its sources are cited under the types of birth and birth place.
void Importer::MapChristening(const GedcomNode& n, PersonRecord& r, int person) {
  if (r.christening != 0) {
    log_.LeftOut(n, "only the first christening is kept");
    return;
  }
  kscrib::ChristeningRecord c;
  c.person = static_cast<int16_t>(person);
  MapEvent(n, c.date, c.state, c.county, c.place, {&c.note, kSourceBirth, kSourceBirthPlace, {}});
  r.christening = static_cast<int16_t>(db_.events.StoreChristening(0, c));
  // The location is worked out from the state, county and place in c, so this has to follow
  // MapEvent.
  db_.persons.SetLocationBit(kscrib::EventRecords::LocationOf(c), person,
                             kscrib::location_bit::kChristening);
}

void Importer::MapBurial(const GedcomNode& n, PersonRecord&, int person) {
  // Only noted here, because StoreBurial needs the finished name and NAME may come after BURI. The
  // pointer leads into file_, whose records must stay in place until StoreEvents has run.
  events_[person].burials.push_back(&n);
}

// Called from StoreEvents for each BURI in file order. It finds the cemetery's name, reads the
// burial through MapEvent, works out the name on the tombstone and stores burial and cemetery
// together.
void Importer::StoreBurial(const GedcomNode& n, PersonRecord& r, int person) {
  // A BURI without a cemetery name returns before anything is stored, so a later BURI still gets
  // its turn.
  if (r.burial != 0) {
    log_.LeftOut(n, "only the first burial is kept");
    return;
  }
  // The cemetery is named by _CEME, else by the first part of the place; without either
  // there is no burial record, and only the date and the sources are kept.
  const GedcomNode* ceme = n.Child("_CEME");
  const GedcomNode* plac = n.Child("PLAC");
  const GedcomNode* named = ceme && !TrimSpaces(ceme->value).empty() ? ceme : plac;
  // A place "Oak Hill, Springfield" gives "Oak Hill"; a _CEME value is taken whole, commas
  // included.
  const std::string name =
      named ? std::string(TrimSpaces(named->value.substr(0, named == plac ? named->value.find(',')
                                                                          : std::string::npos)))
            : std::string();
  auto burialDate = [&](const GedcomNode& c) {  // a burial record holds no burial date
    ++log_.changed;
    log_.Add(c.line, "BURI DATE " + Clipped(c.value) + ": kept in the history notes");
    AddNote(person, "Burial date: " + Text(c, c.value));
  };
  if (name.empty()) {
    log_.LeftOut(n, "a burial without a cemetery or place");
    for (const GedcomNode& c : n.children) {
      if (c.tag == "DATE") burialDate(c);
      else if (c.tag == "SOUR") Cite(c, kSourceDeath, person);
      else if (c.tag == "NOTE") AddNote(person, "BURI note: " + Text(c, NoteText(c)));
      else log_.LeftOut(c, "not kept without a cemetery");
    }
    return;
  }
  kscrib::BurialEdit edit;
  kscrib::CemeteryRecord& cem = edit.cemetery;
  kscrib::BurialRecord& b = edit.burial;
  cem.name = Text(*named, name);
  std::string tombstone;
  bool haveTombstone = false;
  kscrib::StoredDate unused;
  EventExtras x{&b.note, kSourceDeath, kSourceDeathPlace, {}};
  // Takes the children peculiar to a burial, and DATE, which would otherwise end up in a field
  // nobody reads. PLAC, NOTE and SOUR return false and are handled by MapEvent, as is a repeated
  // tag, which is then logged.
  x.own = [&](const GedcomNode& c) {
    if (c.tag == "DATE") {
      burialDate(c);
    } else if (c.tag == "_CEME" && &c == ceme) {
      for (const GedcomNode& d : c.children) {
        if (d.tag == "NOTE" && cem.note == 0)
          cem.note = ShortLine(d, Text(d, NoteText(d)), "Cemetery note", person);
        else log_.LeftOut(d, "not kept with the cemetery");
      }
    } else if (c.tag == "_TNAM" && !haveTombstone) {
      tombstone = Text(c, c.value);
      haveTombstone = true;
    } else if (c.tag == "_TBIR" && kscrib::IsEmptyDate(b.birth)) {
      b.birth = Date(c);
    } else if (c.tag == "_TDEA" && kscrib::IsEmptyDate(b.death)) {
      b.death = Date(c);
    } else if (c.tag == "_INSC" && b.inscription == 0) {
      b.inscription = ShortLine(c, Text(c, c.value), "Inscription", person);
    } else {
      return false;
    }
    return true;
  };
  MapEvent(n, unused, cem.state, cem.county, cem.place, x);
  // The cut must precede the lookup below, so that the name compared is the name stored; the note
  // is added while cem.name is still whole.
  if (cem.name.size() > static_cast<size_t>(kscrib::kMaxCemeteryName)) {
    ++log_.changed;
    log_.Add(n.line, "BURI: the cemetery name cut to 35 characters, whole in the history notes");
    AddNote(person, "Cemetery: " + cem.name);
    cem.name = CutAtBoundary(cem.name, kscrib::kMaxCemeteryName);
  }
  // Without a _TNAM the tombstone bears the person's own name, which is why r.name has to be
  // complete by now.
  std::string surname = kscrib::SurnameForEdit(r.name), given = kscrib::GivenNamesForEdit(r.name);
  if (haveTombstone) {
    const size_t a = tombstone.find('/');
    const size_t e = a == std::string::npos ? a : tombstone.find('/', a + 1);
    // A _TNAM is read like NAME, with the surname between slashes; without slashes all of it
    // counts as given names and the surname is cleared.
    if (a == std::string::npos) {
      surname.clear();
      given = std::string(TrimSpaces(tombstone));
    } else {
      surname = std::string(TrimSpaces(tombstone.substr(a + 1, e == std::string::npos ? e : e - a - 1)));
      given = std::string(TrimSpaces(tombstone.substr(0, a)));
    }
  }
  b.name = kscrib::TombstoneName(surname, given);
  // Burials in one cemetery share its record.
  std::string key = cem.name + '\0' + cem.state + '\0' + std::to_string(cem.county) + '\0' +
                    std::to_string(cem.place) + '\0' + std::to_string(cem.note);
  // The key holds the cemetery's note as well as its name and place, so the same cemetery with
  // another note gets a record of its own. The zero characters keep neighbouring fields from
  // running together.
  auto it = cemeteries_.find(key);
  if (it != cemeteries_.end()) {
    edit.cemeteryNumber = it->second;
    edit.cemeteryLocation = kscrib::EventRecords::LocationOf(cem);
  } else {
    edit.newCemetery = true;
  }
  edit.newBurial = true;
  db_.events.StoreBurial(edit, r.burial, person);
  // Must follow StoreBurial, which gives a new cemetery its number; later burials with the same
  // key then reuse it.
  cemeteries_[key] = edit.cemeteryNumber;
}

// Merges IMMI or NATU (the arrival) and EMIG (the origin) into the person's single immigration
// record, which StoreEvents writes once the tags have been read.
void Importer::MapMigration(const GedcomNode& n, PersonRecord&, int person) {
  PersonEvents& e = events_[person];
  kscrib::ImmigrationRecord& im = e.immigration;
  // NATU stands for the immigration only in a person without IMMI.
  const bool arrival = n.tag == "IMMI" || (n.tag == "NATU" && !indi_->Child("IMMI"));
  if (arrival) {
    if (e.immigrated) {
      log_.LeftOut(n, "only the first immigration is kept");
      return;
    }
    e.immigrated = e.migration = true;
    kscrib::StoredDate date;
    MapEvent(n, date, im.state, im.county, im.place, {&im.note, kSourceOther, kSourceOther, {}});
    // Read into a local first, so that an arrival without a date does not clear one taken from
    // EMIG.
    if (!kscrib::IsEmptyDate(date)) im.date = date;
    return;
  }
  // A NATU gets this far only when the person has an IMMI. A second EMIG is recognised by its
  // address, since Child gives the first.
  if (n.tag == "NATU" || indi_->Child(n.tag) != &n) {
    log_.LeftOut(n, n.tag == "NATU" ? "the immigration is taken from IMMI"
                                   : "only the first emigration is kept");
    return;
  }
  // EMIG: the place is the origin, its last part the country.
  e.migration = true;
  kscrib::StoredDate date;
  uint16_t note = 0;
  EventExtras x{&note, kSourceOther, kSourceOther, {}};
  x.own = [&](const GedcomNode& c) {
    if (c.tag != "PLAC" || im.originCountry || im.originPlace) return false;
    std::string text = Text(c, c.value);
    // "Kallstadt, Pfalz, Germany" gives the country "Germany" and the place "Kallstadt, Pfalz"; a
    // place without a comma is taken as the country alone.
    const size_t comma = text.rfind(',');
    std::string country(TrimSpaces(comma == std::string::npos ? text : text.substr(comma + 1)));
    std::string place(TrimSpaces(comma == std::string::npos ? std::string() : text.substr(0, comma)));
    if (country.size() > kMaxCountyText || place.size() > kMaxPlaceText) {
      ++log_.changed;
      log_.Add(c.line, "PLAC " + Clipped(c.value) + ": cut to fit, whole in the history notes");
      AddNote(person, "Place of origin: " + text);
      country = CutAtBoundary(country, kMaxCountyText);
      place = CutAtBoundary(place, kMaxPlaceText);
    }
    im.originCountry = Line(kscrib::kCountyPool, country);
    im.originPlace = Line(kscrib::kLinePool, place);
    return true;
  };
  std::string state;
  uint16_t county = 0, place = 0;
  MapEvent(n, date, state, county, place, x);
  if (kscrib::IsEmptyDate(im.date) && !e.immigrated) im.date = date;
  if (im.note == 0) im.note = note;
}

// WILL and PROB fill one will record, in either order; StoreEvents writes it.
void Importer::MapWill(const GedcomNode& n, PersonRecord&, int person) {
  PersonEvents& e = events_[person];
  kscrib::WillRecord& w = e.willRecord;
  if (indi_->Child(n.tag) != &n) {
    log_.LeftOut(n, "only the first " + n.tag + " is kept");
    return;
  }
  e.will = true;
  if (n.tag == "WILL") {
    // Tells a real WILL from a record made by PROB alone, whose kind StoreEvents sets to not
    // stated.
    e.willLine = true;
    w.kind = kscrib::kWill;
    EventExtras x{&w.note, kSourceOther, kSourceOther, {}};
    x.own = [&](const GedcomNode& c) {
      if (c.tag != "TYPE") return false;
      const std::string t = AsciiUpper(TrimSpaces(c.value));
      if (t == "ESTATE") w.kind = kscrib::kEstate;
      else if (t == "NOT STATED") w.kind = kscrib::kWillNotStated;
      else log_.LeftOut(c, "a will is a will, an estate or not stated");
      return true;
    };
    MapEvent(n, w.date, w.state, w.county, w.place, x);
    return;
  }
  // PROB: the probate date; its place and note where the will gives none.
  kscrib::WillRecord probate;
  uint16_t note = 0;
  MapEvent(n, w.probate, probate.state, probate.county, probate.place,
           {&note, kSourceOther, kSourceOther, {}});
  // The place is taken over whole or not at all, so that parts of two places are never mixed. If
  // PROB comes first, a WILL with a PLAC overwrites all three fields.
  if (w.state.empty() && w.county == 0 && w.place == 0) {
    w.state = probate.state;
    w.county = probate.county;
    w.place = probate.place;
  }
  if (w.note == 0) w.note = note;
}

// Used for a person's ordinances and, from SealFamilies, for a family's SLGS. It therefore works
// on current_, which the caller must have set.
void Importer::Ordinance(const GedcomNode& n, kscrib::Ordinance& ord) {
  bool haveDate = false, haveCode = false;
  for (const GedcomNode& c : n.children) {
    if (c.tag == "DATE" && !haveDate) {
      haveDate = true;
      std::string value(TrimSpaces(c.value));
      // Older files put the temple code after the date ("22 AUG 1877 SG").
      const size_t space = value.rfind(' ');
      // In "22 AUG 1877 SG" the last word "SG" is split off as the code and "22 AUG 1877" remains.
      // In "AUG 1877" the last word is not letters, so the value stays whole. A TEMP line rules
      // the split out.
      if (space != std::string::npos && !n.Child("TEMP")) {
        const std::string code = value.substr(space + 1);
        const bool letters = code.size() >= 2 && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
        // The rest must be a standard date by itself; otherwise the last word may belong to a text
        // date and is left there.
        if (letters && ImportGedcomDate(value.substr(0, space)).kind == GedcomDateKind::kStandard) {
          ord.code = code;
          haveCode = true;
          value.erase(space);
        }
      }
      // A copy, so that Date sees the shortened value with the right line number while the node in
      // file_ stays as read.
      GedcomNode d = c;
      d.value = value;
      ord.date = Date(d);
    } else if (c.tag == "TEMP" && !haveCode) {
      haveCode = true;
      std::string code = Text(c, std::string(TrimSpaces(c.value)));
      if (code.size() > static_cast<size_t>(kscrib::kMaxOrdinanceCode)) {
        ++log_.changed;
        log_.Add(c.line, "TEMP " + Clipped(c.value) + ": cut to 3 characters, whole in the history notes");
        AddNote(current_, n.tag + " temple: " + code);
        code.resize(kscrib::kMaxOrdinanceCode);
      }
      ord.code = code;
    } else if (c.tag == "SOUR" && current_) {
      Cite(c, kSourceOther, current_);
    } else {
      log_.LeftOut(c, "not kept with the ordinance");
    }
  }
}

void Importer::MapOrdinance(const GedcomNode& n, PersonRecord&, int person) {
  // The tag's position in kOrdinanceTags is its slot, so each tag mapped here must be in that
  // table. SealFamilies writes the sealing to spouse into slot 3 directly, and the table's order
  // has to agree with that.
  int i = 0;
  while (i < kscrib::kOrdinances && n.tag != kOrdinanceTags[i]) ++i;
  kscrib::Ordinance& ord = events_[person].ordinances.ordinances[static_cast<size_t>(i)];
  // An SLGS of the person's own fills the slot before SealFamilies runs, which then logs the
  // family's sealing and leaves this one in place.
  if (!ord.Empty()) {
    log_.LeftOut(n, "only the first " + n.tag + " is kept");
    return;
  }
  Ordinance(n, ord);
}

void Importer::MapSource(const GedcomNode& n, PersonRecord&, int person) {
  Cite(n, kSourceOther, person);
}

void Importer::MapOccupation(const GedcomNode& n, PersonRecord& r, int) {
  std::string text = Text(n, n.value);
  if (text.size() > kMaxPlaceText) {
    ++log_.changed;
    log_.Add(n.line, "OCCU " + Clipped(n.value) + ": cut to 60 characters, whole in the history notes");
    AddNote(current_, "Occupation: " + text);
    text = CutAtBoundary(text, kMaxPlaceText);
  }
  r.occupation = Line(kscrib::kLinePool, text);
  // The person record holds the occupation alone: its date, place, age and notes go into
  // the history notes.
  for (const GedcomNode& c : n.children) {
    if (c.tag == "DATE" || c.tag == "PLAC" || c.tag == "AGE" || c.tag == "NOTE") {
      std::string value = Text(c, c.tag == "NOTE" ? NoteText(c) : c.value);
      // Only the value of such a child moves to the notes; whatever hangs below it is logged.
      for (const GedcomNode& d : c.children) log_.LeftOut(d, "not kept with the occupation");
      ++log_.changed;
      log_.Add(c.line, "OCCU " + c.tag + ": kept in the history notes");
      const char* label = c.tag == "DATE" ? "date" : c.tag == "PLAC" ? "place" : c.tag == "AGE" ? "age" : "note";
      AddNote(current_, "Occupation " + std::string(label) + ": " + value);
    } else if (c.tag == "SOUR") {
      Cite(c, kSourceOther, current_);
    } else {
      log_.LeftOut(c, "not kept with the occupation");
    }
  }
}

// A pointer to a record that was not read gives an empty text, which AddNote ignores and ShortLine
// turns into 0.
std::string Importer::NoteText(const GedcomNode& n) {
  if (n.IsPointer()) {
    const GedcomNode* record = file_.Record(n.value);
    return record ? record->value : std::string();
  }
  return n.value;
}

// Notes go into the history notes; in our own files the person's note line is the inline
// NOTE and the history notes the linked one.
void Importer::MapNote(const GedcomNode& n, PersonRecord& r, int person) {
  const std::string text = Text(n, NoteText(n));
  for (const GedcomNode& c : n.children) log_.LeftOut(c, "not kept with the note");
  // Only the first inline note that fits one line becomes the note line; later, longer, multi-line
  // or linked ones join the history notes.
  if (fromKscrib_ && !n.IsPointer() && r.note == 0 && text.find('\n') == std::string::npos &&
      text.size() <= kMaxPlaceText) {
    r.note = Line(kscrib::kLinePool, text);
    return;
  }
  AddNote(person, text);
}

// Writes what the mapping functions gathered for one person and puts the record numbers into r;
// the caller has to write r afterwards. SealFamilies and StoreMarriages still add ordinances and
// citations to events_, so they must run before this.
void Importer::StoreEvents(int person, PersonRecord& r, Counts& counts) {
  auto it = events_.find(person);
  if (it == events_.end()) return;
  PersonEvents& e = it->second;
  current_ = person;
  // Burials come before the citations are stored, because StoreBurial adds to them. It adds
  // history notes too, so the person's notes are complete only after this loop.
  for (const GedcomNode* b : e.burials) StoreBurial(*b, r, person);
  if (e.migration) {
    kscrib::ImmigrationRecord& im = e.immigration;
    im.person = static_cast<int16_t>(person);
    r.immigration = static_cast<int16_t>(db_.events.StoreImmigration(0, im));
    db_.persons.SetLocationBit(kscrib::EventRecords::DestinationOf(im), person,
                               kscrib::location_bit::kDestination);
    db_.persons.SetLocationBit(kscrib::EventRecords::OriginOf(im), person,
                               kscrib::location_bit::kOrigin);
  }
  if (e.will) {
    kscrib::WillRecord& w = e.willRecord;
    w.person = static_cast<int16_t>(person);
    if (!e.willLine) w.kind = kscrib::kWillNotStated;
    r.will = static_cast<int16_t>(db_.events.StoreWill(0, w));
    db_.persons.SetLocationBit(kscrib::EventRecords::LocationOf(w), person,
                               kscrib::location_bit::kWill);
  }
  db_.events.StoreOrdinances(r.ordinances, e.ordinances);
  // An empty SourceChain is passed because an imported person has no earlier sources to replace.
  if (!e.citations.empty()) {
    counts.sources += static_cast<int>(e.citations.size());
    db_.events.StoreSources(r.sources, kscrib::SourceChain{}, e.citations);
  }
  current_ = 0;
}

}  // namespace kscrutil::importing
