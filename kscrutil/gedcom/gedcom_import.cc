#include "kscrutil/gedcom/gedcom_import.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "kscrib/notes/history_file.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/file_opener.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_database.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_files.h"
#include "kscrutil/gedcom/import_switch.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/gedcom/gedcom_reader.h"

namespace kscrutil {

namespace {

using kscrib::PersonRecord;

constexpr const char* kTempFolder = "GEDCOM-IMPORT.TMP";
constexpr const char* kLogFile = "IMPORT.LOG";

// Lower-case name particles that go between the particle marks when a file gives no SPFX.
constexpr std::string_view kParticles[] = {"van der", "van den", "von der", "van de", "de la",
                                           "van",     "von",     "de",      "der",    "den",
                                           "du",      "da",      "di",      "del",    "della",
                                           "des",     "le",      "la",      "ten",    "ter",
                                           "zu",      "af",      "av"};

constexpr char kOpenMark = '\xAE', kCloseMark = '\xAF';  // « and » in code page 437

struct ImportLog {
  std::vector<std::string> lines;
  int leftOut = 0;
  int changed = 0;
  void Add(int line, const std::string& text) {
    lines.push_back((line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + text);
  }
  void LeftOut(const GedcomNode& n, const std::string& why) {
    ++leftOut;
    size_t end = std::min<size_t>(n.value.find('\n'), 60);
    while (end < n.value.size() && (static_cast<unsigned char>(n.value[end]) & 0xC0) == 0x80)
      --end;  // not inside a UTF-8 character
    const std::string value = n.value.substr(0, end);
    Add(n.line, n.tag + (value.empty() ? "" : " " + value) + ": left out (" + why + ")");
  }
};

// The people and families of the file, by xref.
// A family without an xref (which nothing can point to) is still one of its own.
std::string FamilyKey(const GedcomNode& rec) {
  return rec.xref.empty() ? "#" + std::to_string(rec.line) : rec.xref;
}

struct Family {
  const GedcomNode* node = nullptr;
  std::string husband, wife;
  std::vector<std::string> children;
};

// The file layer the note files are written through: the host's, with each file's commit
// left out, so that the notes are written like the import's data files (one commit at the
// end, not a disk flush per note).
class UnsyncedFiles : public platform::FileSystem {
 public:
  explicit UnsyncedFiles(platform::FileSystem& inner) : inner_(inner) {}
  int Open(const std::string& p, platform::Access a, platform::FileHandle* h) override {
    return inner_.Open(p, a, h);
  }
  int Create(const std::string& p, platform::FileHandle* h) override { return inner_.Create(p, h); }
  int Read(platform::FileHandle h, void* buf, size_t n, size_t* got) override {
    return inner_.Read(h, buf, n, got);
  }
  int Write(platform::FileHandle h, const void* buf, size_t n) override {
    return inner_.Write(h, buf, n);
  }
  int Seek(platform::FileHandle h, int64_t o, platform::SeekFrom f, int64_t* pos) override {
    return inner_.Seek(h, o, f, pos);
  }
  int Size(platform::FileHandle h, int64_t* size) override { return inner_.Size(h, size); }
  int Truncate(platform::FileHandle h, int64_t length) override { return inner_.Truncate(h, length); }
  int Commit(platform::FileHandle) override { return 0; }
  int Close(platform::FileHandle h) override { return inner_.Close(h); }
  int Erase(const std::string& p) override { return inner_.Erase(p); }
  int Rename(const std::string& f, const std::string& t) override { return inner_.Rename(f, t); }
  int Replace(const std::string& f, const std::string& t) override { return inner_.Replace(f, t); }
  int MakeDir(const std::string& p) override { return inner_.MakeDir(p); }
  int RemoveDir(const std::string& p) override { return inner_.RemoveDir(p); }
  int ChangeDir(const std::string& p) override { return inner_.ChangeDir(p); }
  int CurrentDir(std::string* dir) override { return inner_.CurrentDir(dir); }
  int FreeSpace(const std::string& p, int64_t* bytes) override { return inner_.FreeSpace(p, bytes); }
  bool FileExists(const std::string& p) override { return inner_.FileExists(p); }
  bool DirExists(const std::string& p) override { return inner_.DirExists(p); }
  bool CanWriteIn(const std::string& p) override { return inner_.CanWriteIn(p); }
  int Lock(const std::string& p, platform::FileHandle* h) override { return inner_.Lock(p, h); }
  int OpenFileLimit() override { return inner_.OpenFileLimit(); }

 private:
  platform::FileSystem& inner_;
};

// Source types of the citations, by the fact they support.
enum SourceType : uint8_t {
  kSourceName = 1, kSourceBirth, kSourceBirthPlace, kSourceDeath, kSourceDeathPlace,
  kSourceFather, kSourceMother, kSourceOther
};

// The ordinances in the order of the record: sealing to parents, baptism, endowment,
// sealing to spouse.
constexpr const char* kOrdinanceTags[kscrib::kOrdinances] = {"SLGC", "BAPL", "ENDL", "SLGS"};

// What an event maps besides DATE and PLAC: its note line (or none), the source types of
// its citations, and a function taking a tag of its own (true: taken).
struct EventExtras {
  uint16_t* note = nullptr;
  uint8_t dateSource = kSourceOther, placeSource = kSourceOther;
  std::function<bool(const GedcomNode&)> own;
};

class Importer {
 public:
  Importer(const GedcomFile& file, FamilyDatabase& db, ImportLog& log, bool fromKscrib,
           platform::FileSystem& fs, std::string directory)
      : file_(file), db_(db), log_(log), fromKscrib_(fromKscrib), noteFiles_(fs),
        opener_(noteFiles_), directory_(std::move(directory)) {}

  struct Counts {
    int persons = 0, marriages = 0, parentRecords = 0, links = 0;
    int events = 0, sources = 0, notes = 0;
    std::vector<int> notePersons;  // the persons given history notes
  };

  Counts Run(const std::vector<const GedcomNode*>& individuals,
             const std::map<std::string, int>& numbers);

 private:
  // One mapping function per INDI tag; the first occurrence of most tags is mapped and
  // the others are logged.
  using TagMapping = void (Importer::*)(const GedcomNode&, PersonRecord&, int person);
  struct TagEntry {
    const char* tag;
    TagMapping map;
  };
  static const TagEntry kIndividualTags[];

  void MapName(const GedcomNode& n, PersonRecord& r, int person);
  void MapSex(const GedcomNode& n, PersonRecord& r, int person);
  void MapBirth(const GedcomNode& n, PersonRecord& r, int person);
  void MapDeath(const GedcomNode& n, PersonRecord& r, int person);
  void MapOccupation(const GedcomNode& n, PersonRecord& r, int person);
  void MapNote(const GedcomNode& n, PersonRecord& r, int person);
  void MapChristening(const GedcomNode& n, PersonRecord& r, int person);
  void MapBurial(const GedcomNode& n, PersonRecord& r, int person);
  void MapMigration(const GedcomNode& n, PersonRecord& r, int person);
  void MapWill(const GedcomNode& n, PersonRecord& r, int person);
  void MapOrdinance(const GedcomNode& n, PersonRecord& r, int person);
  void MapSource(const GedcomNode& n, PersonRecord& r, int person);
  // The ordinance of a tag into ord: DATE (an old temple code after the date taken off),
  // TEMP as the code.
  void Ordinance(const GedcomNode& n, kscrib::Ordinance& ord);
  // A citation of the type into the person's sources; a text too long for one is cut and
  // kept whole in the history notes.
  void Cite(const GedcomNode& s, uint8_t type, int person);
  // Text kept in the person's history notes (code page 437, lines split at line breaks).
  void AddNote(int person, const std::string& text);
  // A text line of at most 60 characters, or, for a longer text or one of several lines,
  // none: the text goes into the history notes under the label.
  uint16_t ShortLine(const GedcomNode& n, const std::string& text, const std::string& label,
                     int person);
  // The burials, immigrations, wills, ordinances and sources gathered for the person.
  void StoreEvents(int person, PersonRecord& r, Counts& counts);
  void StoreBurial(const GedcomNode& n, PersonRecord& r, int person);
  // Writes the history notes gathered and sets the has-notes flag.
  void StoreNotes(Counts& counts);
  // FAMC, FAMS and _SPOU are read in the families' pass; what they hold beyond PEDI and a
  // note is logged here.
  void MapFamilyLink(const GedcomNode& n, PersonRecord&, int) {
    for (const GedcomNode& c : n.children)
      if (n.tag != "FAMC" || (c.tag != "PEDI" && c.tag != "NOTE"))
        log_.LeftOut(c, "not kept with the family link");
  }

  std::string Text(const GedcomNode& n, const std::string& value);
  kscrib::StoredDate Date(const GedcomNode& dateNode);
  void Place(const GedcomNode& placeNode, std::string& state, uint16_t& county,
             uint16_t& place);
  uint16_t Line(kscrib::PoolKind kind, const std::string& text);
  // The event's DATE and PLAC, its NOTE and SOUR lines; other lines under it are logged.
  void MapEvent(const GedcomNode& n, kscrib::StoredDate& date, std::string& state,
                uint16_t& county, uint16_t& place, const EventExtras& extras = {});
  std::string NoteText(const GedcomNode& n);
  bool IsAncestor(int candidate, int person);

  const GedcomFile& file_;
  FamilyDatabase& db_;
  ImportLog& log_;
  bool fromKscrib_;
  UnsyncedFiles noteFiles_;
  kscrib::FileOpener opener_;
  std::string directory_;
  std::map<int, PersonRecord> records_;
  std::set<std::string> mappedOnce_;

  // What a person's events gather while the tags are mapped; stored once the person record
  // is complete (the tombstone name needs the person's name).
  struct PersonEvents {
    std::vector<const GedcomNode*> burials;
    bool migration = false, immigrated = false, will = false, willLine = false;
    kscrib::ImmigrationRecord immigration;
    kscrib::WillRecord willRecord;
    kscrib::OrdinanceRecord ordinances;
    std::vector<kscrib::Citation> citations;
    std::vector<std::string> notes;
  };
  std::map<int, PersonEvents> events_;
  int current_ = 0;                    // the person whose notes take the cut texts
  const GedcomNode* indi_ = nullptr;   // the INDI being mapped
  std::map<std::string, int> cemeteries_;
};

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

std::string Importer::Text(const GedcomNode& n, const std::string& value) {
  std::vector<TextChange> changes;
  std::string text = Utf8ToCp437(value, &changes);
  for (const TextChange& c : changes) {
    ++log_.changed;
    log_.Add(n.line, n.tag + ": " + DescribeChange(c));
  }
  return text;
}

uint16_t Importer::Line(kscrib::PoolKind kind, const std::string& text) {
  if (text.empty()) return 0;
  bool added = false;
  return db_.pools.FindOrAddLine(db_.Pool(kind), kind, text, &added);
}

kscrib::StoredDate Importer::Date(const GedcomNode& n) {
  GedcomDateImport d = ImportGedcomDate(Text(n, n.value));
  if (d.kind == GedcomDateKind::kStandard) return d.date;
  if (d.kind == GedcomDateKind::kEmpty) return {};
  if (d.cut) {
    ++log_.changed;
    log_.Add(n.line, "DATE " + d.whole + ": kept as the text date \"" + d.text +
                         "\" (23 characters at most), whole in the history notes");
    AddNote(current_, "Date: " + d.whole);
  }
  return kscrib::StoredDate::TextDate(db_.textDates.AddText(d.text));
}

void Importer::Place(const GedcomNode& n, std::string& state, uint16_t& county,
                     uint16_t& place) {
  const std::string text = Text(n, n.value);
  PlaceFields p = SplitGedcomPlace(text);
  if (p.cut) {
    ++log_.changed;
    log_.Add(n.line, "PLAC " + n.value + ": cut to county \"" + Cp437ToUtf8(p.county) +
                         "\" and place \"" + Cp437ToUtf8(p.place) +
                         "\", whole in the history notes");
    AddNote(current_, "Place: " + text);
  }
  state = p.state;
  county = Line(kscrib::kCountyPool, p.county);
  place = Line(kscrib::kLinePool, p.place);
}

void Importer::MapEvent(const GedcomNode& n, kscrib::StoredDate& date, std::string& state,
                        uint16_t& county, uint16_t& place, const EventExtras& x) {
  bool haveDate = false, havePlace = false;
  for (const GedcomNode& c : n.children) {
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
      if (x.note && *x.note == 0) *x.note = ShortLine(c, text, n.tag + " note", current_);
      else AddNote(current_, n.tag + " note: " + text);
    } else {
      log_.LeftOut(c, "not kept with the " + n.tag + " event");
    }
  }
}

void Importer::AddNote(int person, const std::string& text) {
  if (person == 0 || text.empty()) return;
  std::vector<std::string>& notes = events_[person].notes;
  if (!notes.empty() && !fromKscrib_) notes.emplace_back();  // an empty line between notes
  for (size_t p = 0; p <= text.size();) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    notes.push_back(text.substr(p, e - p));
    p = e + 1;
  }
}

uint16_t Importer::ShortLine(const GedcomNode& n, const std::string& text,
                             const std::string& label, int person) {
  if (text.find('\n') == std::string::npos && text.size() <= kMaxPlaceText)
    return Line(kscrib::kLinePool, text);
  ++log_.changed;
  log_.Add(n.line, n.tag + ": longer than one line of 60 characters, kept in the history notes");
  AddNote(person, label + ": " + text);
  return 0;
}

void Importer::Cite(const GedcomNode& s, uint8_t type, int person) {
  std::string text;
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
  if (!page.empty()) text += (text.empty() ? "" : ", ") + page;
  for (const GedcomNode& c : s.children) {
    if (c.tag == "_TYPE") {
      const std::string t(TrimSpaces(c.value));
      if (t.size() == 1 && t[0] >= '1' && t[0] <= '8') type = static_cast<uint8_t>(t[0] - '0');
    } else if (c.tag != "PAGE") {
      log_.LeftOut(c, "not kept with the citation");
    }
  }
  text = Text(s, text);
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text.empty()) {
    log_.LeftOut(s, "a source without a title or page");
    return;
  }
  std::vector<kscrib::Citation>& citations = events_[person].citations;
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

void Importer::MapName(const GedcomNode& n, PersonRecord& r, int) {
  const std::string value = Text(n, n.value);
  std::string surname, given;
  const size_t a = value.find('/');
  const size_t b = a == std::string::npos ? a : value.find('/', a + 1);
  if (a == std::string::npos) {
    given = std::string(TrimSpaces(value));
  } else {
    surname = std::string(TrimSpaces(value.substr(a + 1, b == std::string::npos ? b : b - a - 1)));
    given = std::string(TrimSpaces(value.substr(0, a)));
    if (b != std::string::npos) {  // a suffix after the surname stays with the given names
      std::string suffix(TrimSpaces(value.substr(b + 1)));
      if (!suffix.empty()) given += (given.empty() ? "" : " ") + suffix;
    }
  }
  // The particle: SPFX when the file gives it, else a lower-case particle word.
  auto mark = [](std::string& part, std::string_view particle) {
    if (particle.empty() || part.size() <= particle.size() ||
        part.compare(0, particle.size(), particle) != 0 || part[particle.size()] != ' ')
      return false;
    part = std::string(1, kOpenMark) + std::string(particle) + kCloseMark +
           part.substr(particle.size());
    return true;
  };
  const GedcomNode* spfx = n.Child("SPFX");
  if (!(spfx && mark(surname, TrimSpaces(Text(*spfx, spfx->value))))) {
    for (std::string_view p : kParticles)
      if (mark(surname, p)) break;
  }
  if (const GedcomNode* npfx = n.Child("NPFX")) mark(given, TrimSpaces(Text(*npfx, npfx->value)));
  // A suffix given only as NSFX (not after the surname in NAME) joins the given names too.
  if (const GedcomNode* nsfx = n.Child("NSFX")) {
    const std::string suffix(TrimSpaces(Text(*nsfx, nsfx->value)));
    const bool present = given.size() >= suffix.size() &&
                         given.compare(given.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!suffix.empty() && !present) given += (given.empty() ? "" : " ") + suffix;
  }
  for (const GedcomNode& c : n.children) {
    if (c.tag == "SOUR") Cite(c, kSourceName, current_);
    else if (c.tag != "GIVN" && c.tag != "SURN" && c.tag != "SPFX" && c.tag != "NPFX" && c.tag != "NSFX")
      log_.LeftOut(c, "not kept with the name");
  }
  if (surname.size() + given.size() + 1 > kscrib::kMaxNameLength) {
    ++log_.changed;
    log_.Add(n.line, "NAME " + n.value + ": cut to 60 characters");
    // The given names are cut where the field ends, without a blank left at the end, so
    // that the name reads back the same.
    if (surname.size() + 1 < static_cast<size_t>(kscrib::kMaxNameLength)) {
      given = std::string(TrimSpaces(given.substr(0, kscrib::kMaxNameLength - 1 - surname.size())));
    }
  }
  r.name = kscrib::ComposeName(surname, given);
}

void Importer::MapSex(const GedcomNode& n, PersonRecord& r, int) {
  const std::string v = AsciiUpper(TrimSpaces(n.value));
  if (v == "M") r.sex = kscrib::kSexMale;
  else if (v == "F") r.sex = kscrib::kSexFemale;
  else if (v != "U" && !v.empty()) log_.LeftOut(n, "neither M nor F");
}

void Importer::MapBirth(const GedcomNode& n, PersonRecord& r, int) {
  MapEvent(n, r.birthDate, r.birthState, r.birthCounty, r.birthPlace,
           {nullptr, kSourceBirth, kSourceBirthPlace, {}});
}

void Importer::MapDeath(const GedcomNode& n, PersonRecord& r, int) {
  MapEvent(n, r.deathDate, r.deathState, r.deathCounty, r.deathPlace,
           {nullptr, kSourceDeath, kSourceDeathPlace, {}});
}

void Importer::MapChristening(const GedcomNode& n, PersonRecord& r, int person) {
  if (r.christening != 0) {
    log_.LeftOut(n, "only the first christening is kept");
    return;
  }
  kscrib::ChristeningRecord c;
  c.person = static_cast<int16_t>(person);
  MapEvent(n, c.date, c.state, c.county, c.place, {&c.note, kSourceBirth, kSourceBirthPlace, {}});
  r.christening = static_cast<int16_t>(db_.events.StoreChristening(0, c));
  db_.persons.SetLocationBit(kscrib::EventRecords::LocationOf(c), person,
                             kscrib::location_bit::kChristening);
}

void Importer::MapBurial(const GedcomNode& n, PersonRecord&, int person) {
  events_[person].burials.push_back(&n);
}

void Importer::StoreBurial(const GedcomNode& n, PersonRecord& r, int person) {
  if (r.burial != 0) {
    log_.LeftOut(n, "only the first burial is kept");
    return;
  }
  // The cemetery is named by _CEME, else by the first part of the place; without either
  // there is no burial record, and only the date and the sources are kept.
  const GedcomNode* ceme = n.Child("_CEME");
  const GedcomNode* plac = n.Child("PLAC");
  const GedcomNode* named = ceme && !TrimSpaces(ceme->value).empty() ? ceme : plac;
  const std::string name =
      named ? std::string(TrimSpaces(named->value.substr(0, named == plac ? named->value.find(',')
                                                                          : std::string::npos)))
            : std::string();
  auto burialDate = [&](const GedcomNode& c) {  // a burial record holds no burial date
    ++log_.changed;
    log_.Add(c.line, "BURI DATE " + c.value + ": kept in the history notes");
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
  if (cem.name.size() > static_cast<size_t>(kscrib::kMaxCemeteryName)) {
    ++log_.changed;
    log_.Add(n.line, "BURI: the cemetery name cut to 35 characters, whole in the history notes");
    AddNote(person, "Cemetery: " + cem.name);
    cem.name = CutAtBoundary(cem.name, kscrib::kMaxCemeteryName);
  }
  std::string surname = kscrib::SurnameForEdit(r.name), given = kscrib::GivenNamesForEdit(r.name);
  if (haveTombstone) {
    const size_t a = tombstone.find('/');
    const size_t e = a == std::string::npos ? a : tombstone.find('/', a + 1);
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
  auto it = cemeteries_.find(key);
  if (it != cemeteries_.end()) {
    edit.cemeteryNumber = it->second;
    edit.cemeteryLocation = kscrib::EventRecords::LocationOf(cem);
  } else {
    edit.newCemetery = true;
  }
  edit.newBurial = true;
  db_.events.StoreBurial(edit, r.burial, person);
  cemeteries_[key] = edit.cemeteryNumber;
}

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
    if (!kscrib::IsEmptyDate(date)) im.date = date;
    return;
  }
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
    const size_t comma = text.rfind(',');
    std::string country(TrimSpaces(comma == std::string::npos ? text : text.substr(comma + 1)));
    std::string place(TrimSpaces(comma == std::string::npos ? std::string() : text.substr(0, comma)));
    if (country.size() > kMaxCountyText || place.size() > kMaxPlaceText) {
      ++log_.changed;
      log_.Add(c.line, "PLAC " + c.value + ": cut to fit, whole in the history notes");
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

void Importer::MapWill(const GedcomNode& n, PersonRecord&, int person) {
  PersonEvents& e = events_[person];
  kscrib::WillRecord& w = e.willRecord;
  if (indi_->Child(n.tag) != &n) {
    log_.LeftOut(n, "only the first " + n.tag + " is kept");
    return;
  }
  e.will = true;
  if (n.tag == "WILL") {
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
  if (w.state.empty() && w.county == 0 && w.place == 0) {
    w.state = probate.state;
    w.county = probate.county;
    w.place = probate.place;
  }
  if (w.note == 0) w.note = note;
}

void Importer::Ordinance(const GedcomNode& n, kscrib::Ordinance& ord) {
  bool haveDate = false, haveCode = false;
  for (const GedcomNode& c : n.children) {
    if (c.tag == "DATE" && !haveDate) {
      haveDate = true;
      std::string value(TrimSpaces(c.value));
      // Older files put the temple code after the date ("22 AUG 1877 SG").
      const size_t space = value.rfind(' ');
      if (space != std::string::npos && !n.Child("TEMP")) {
        const std::string code = value.substr(space + 1);
        const bool letters = code.size() >= 2 && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
        if (letters && ImportGedcomDate(value.substr(0, space)).kind == GedcomDateKind::kStandard) {
          ord.code = code;
          haveCode = true;
          value.erase(space);
        }
      }
      GedcomNode d = c;
      d.value = value;
      ord.date = Date(d);
    } else if (c.tag == "TEMP" && !haveCode) {
      haveCode = true;
      std::string code = Text(c, std::string(TrimSpaces(c.value)));
      if (code.size() > static_cast<size_t>(kscrib::kMaxOrdinanceCode)) {
        ++log_.changed;
        log_.Add(c.line, "TEMP " + c.value + ": cut to 3 characters, whole in the history notes");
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
  int i = 0;
  while (i < kscrib::kOrdinances && n.tag != kOrdinanceTags[i]) ++i;
  kscrib::Ordinance& ord = events_[person].ordinances.ordinances[static_cast<size_t>(i)];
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
    log_.Add(n.line, "OCCU " + n.value + ": cut to 60 characters, whole in the history notes");
    AddNote(current_, "Occupation: " + text);
    text = CutAtBoundary(text, kMaxPlaceText);
  }
  r.occupation = Line(kscrib::kLinePool, text);
}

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
  if (fromKscrib_ && !n.IsPointer() && r.note == 0 && text.find('\n') == std::string::npos &&
      text.size() <= kMaxPlaceText) {
    r.note = Line(kscrib::kLinePool, text);
    return;
  }
  AddNote(person, text);
}

void Importer::StoreEvents(int person, PersonRecord& r, Counts& counts) {
  auto it = events_.find(person);
  if (it == events_.end()) return;
  PersonEvents& e = it->second;
  current_ = person;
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
  if (!e.citations.empty()) {
    counts.sources += static_cast<int>(e.citations.size());
    db_.events.StoreSources(r.sources, kscrib::SourceChain{}, e.citations);
  }
  current_ = 0;
}

void Importer::StoreNotes(Counts& counts) {
  for (auto& [person, e] : events_) {
    if (e.notes.empty()) continue;
    auto rit = records_.find(person);
    if (rit == records_.end()) continue;
    kscrib::NoteText text;
    text.StartLoad();
    for (size_t i = 0; i < e.notes.size(); ++i)
      text.AppendFileLine(e.notes[i], i + 1 == e.notes.size());
    text.FinishLoad();
    if (text.Empty()) continue;
    const kscrib::HistorySave saved =
        kscrib::WriteHistoryFile(opener_, directory_, person, text);
    if (saved.code != 0) throw kscrib::RunTimeError(saved.code);
    ++counts.notes;
    counts.notePersons.push_back(person);
    PersonRecord& r = rit->second;
    r.flags |= kscrib::person_flag::kHistoryNote;
    db_.persons.Write(person, r);
  }
}

bool Importer::IsAncestor(int candidate, int person) {
  // Walks up from person through the links set so far; bounded by the number of persons.
  std::vector<int> todo{person};
  std::set<int> seen;
  while (!todo.empty() && seen.size() <= records_.size()) {
    int p = todo.back();
    todo.pop_back();
    if (p == candidate) return true;
    if (p == 0 || !seen.insert(p).second) continue;
    auto it = records_.find(p);
    if (it == records_.end()) continue;
    todo.push_back(it->second.father);
    todo.push_back(it->second.mother);
  }
  return false;
}

Importer::Counts Importer::Run(const std::vector<const GedcomNode*>& individuals,
                               const std::map<std::string, int>& numbers) {
  Counts counts;
  auto numberOf = [&](const std::string& xref) {
    auto it = numbers.find(xref);
    return it == numbers.end() ? 0 : it->second;
  };
  // The person records, numbered as the map says; numbers left over stay free records.
  int highest = 0;
  for (auto& [xref, n] : numbers) highest = std::max(highest, n);
  for (int n = 1; n <= highest; ++n) {
    kscrib::AddResult added = db_.persons.Add();
    if (added.number != n) throw kscrib::RunTimeError(kscrib::kDamagedFile);
  }

  for (const GedcomNode* indi : individuals) {
    const int number = numberOf(indi->xref);
    PersonRecord r = PersonRecord::NewPerson();
    std::set<std::string> seen;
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
      if (!seen.insert(c.tag).second && !repeatable) {
        log_.LeftOut(c, "only the first " + c.tag + " is kept");
        continue;
      }
      (this->*(entry->map))(c, r, number);
    }
    records_[number] = r;
    ++counts.persons;
  }
  current_ = 0;
  indi_ = nullptr;

  // Source records are read through their citations: only the title is kept.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag == "SOUR") {
      for (const GedcomNode& c : rec.children)
        if (c.tag != "TITL" && c.tag != "ABBR" && c.tag != "TEXT")
          log_.LeftOut(c, "only the title of a source is kept");
    } else if (rec.tag != "HEAD" && rec.tag != "INDI" && rec.tag != "FAM" && rec.tag != "NOTE") {
      log_.LeftOut(rec, "not a record type of this database");
    }
  }

  // Families: their partners and children among the persons imported.
  std::map<std::string, Family> families;
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    Family f;
    f.node = &rec;
    for (const GedcomNode& c : rec.children) {
      if (c.tag == "HUSB" && f.husband.empty()) f.husband = c.value;
      else if (c.tag == "WIFE" && f.wife.empty()) f.wife = c.value;
      else if (c.tag == "CHIL") f.children.push_back(c.value);
    }
    families[FamilyKey(rec)] = f;
  }

  // Parents: the birth family (PEDI birth, else the first FAMC) fills the person record,
  // every other family of the child becomes a parent record.
  struct ParentLink {
    int record;
    int father, mother, childNumber;
    std::string tag;
  };
  std::vector<std::pair<int, ParentLink>> parentRecords;
  for (const GedcomNode* indi : individuals) {
    const int child = numberOf(indi->xref);
    struct Link {
      std::string family;
      std::string pedi;  // upper-cased
      std::string note;  // the FAMC's note, for a parent record without PEDI
    };
    std::vector<Link> links;
    for (const GedcomNode& c : indi->children) {
      if (c.tag != "FAMC") continue;
      const GedcomNode* note = c.Child("NOTE");
      links.push_back({c.value, AsciiUpper(TrimSpaces(c.ChildValue("PEDI"))),
                       note ? Text(*note, NoteText(*note)) : std::string()});
    }
    for (const auto& entry : families) {
      const std::string& xref = entry.first;
      const Family& f = entry.second;
      if (std::find(f.children.begin(), f.children.end(), indi->xref) != f.children.end() &&
          std::none_of(links.begin(), links.end(), [&](auto& l) { return l.family == xref; }))
        links.push_back({xref, "", ""});
    }
    struct Parents {
      const Link* link;
      int father, mother, childNumber;
    };
    std::vector<Parents> found;
    for (const Link& l : links) {
      auto fit = families.find(l.family);
      if (fit == families.end()) continue;
      const Family& f = fit->second;
      int father = numberOf(f.husband), mother = numberOf(f.wife);
      if (father == child) father = 0;
      if (mother == child) mother = 0;
      auto pos = std::find(f.children.begin(), f.children.end(), indi->xref);
      int childNumber = static_cast<int>(pos - f.children.begin()) + 1;
      if (pos == f.children.end() || childNumber > kscrib::kMaxChildNumber) {
        if (pos != f.children.end())
          log_.Add(f.node->line, "CHIL " + indi->xref + ": child number above 62, not given");
        childNumber = kscrib::kChildNumberNotGiven;
      }
      for (int* parent : {&father, &mother}) {
        if (*parent && IsAncestor(child, *parent)) {
          log_.Add(f.node->line, indi->xref + " would be their own ancestor: the link to " +
                                     (parent == &father ? f.husband : f.wife) + " left out");
          *parent = 0;
        }
      }
      if (father || mother) found.push_back({&l, father, mother, childNumber});
    }
    // The birth family: the one with PEDI birth; without one, the first family without a
    // PEDI (in files of other programs; ours always mark it).
    int birth = -1;
    for (size_t i = 0; i < found.size() && birth < 0; ++i)
      if (found[i].link->pedi == "BIRTH") birth = static_cast<int>(i);
    for (size_t i = 0; i < found.size() && birth < 0 && !fromKscrib_; ++i)
      if (found[i].link->pedi.empty()) birth = static_cast<int>(i);
    for (size_t i = 0; i < found.size(); ++i) {
      const Parents& p = found[i];
      if (static_cast<int>(i) == birth) {
        PersonRecord& r = records_[child];
        r.father = static_cast<int16_t>(p.father);
        r.mother = static_cast<int16_t>(p.mother);
        r.childNumber = static_cast<uint8_t>(p.childNumber);
        ++counts.links;
      } else {
        std::string tag = p.link->pedi;
        std::transform(tag.begin(), tag.end(), tag.begin(), ::tolower);
        parentRecords.push_back(
            {child, {0, p.father, p.mother,
                     p.childNumber == kscrib::kChildNumberNotGiven ? 0 : p.childNumber,
                     tag.empty() ? p.link->note : tag}});
      }
    }
    // The spouse named in the person record: our own files say it, others give the
    // partner of the first family.
    PersonRecord& r = records_[child];
    if (fromKscrib_) {
      r.spouse = static_cast<int16_t>(numberOf(indi->ChildValue("_SPOU")));
    } else {
      for (const GedcomNode& c : indi->children) {
        if (c.tag != "FAMS") continue;
        auto fit = families.find(c.value);
        if (fit == families.end()) continue;
        int partner = numberOf(fit->second.husband == indi->xref ? fit->second.wife
                                                                 : fit->second.husband);
        if (partner && partner != child) {
          r.spouse = static_cast<int16_t>(partner);
          break;
        }
      }
    }
  }

  // A family's sealing to spouse is each partner's.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    const Family& f = families[FamilyKey(rec)];
    for (const GedcomNode& c : rec.children) {
      if (c.tag != "SLGS") continue;
      kscrib::Ordinance ord;
      current_ = numberOf(f.husband) ? numberOf(f.husband) : numberOf(f.wife);
      Ordinance(c, ord);
      for (int partner : {numberOf(f.husband), numberOf(f.wife)}) {
        if (!partner) continue;
        kscrib::Ordinance& own = events_[partner].ordinances.ordinances[3];
        if (own.Empty()) own = ord;
        else log_.LeftOut(c, "the partner has a sealing to spouse already");
      }
    }
  }
  current_ = 0;

  for (auto& [number, r] : records_) {
    StoreEvents(number, r, counts);
    counts.events += (r.christening != 0) + (r.burial != 0) + (r.immigration != 0) +
                     (r.will != 0) + (r.ordinances != 0);
    db_.persons.Write(number, r);
    db_.parents.ReindexPerson(number, kscrib::IndexedFields{}, r);
    db_.persons.SetLocationBit(kscrib::LocationKey(r.birthState, r.birthCounty), number,
                               kscrib::location_bit::kBirth);
    db_.persons.SetLocationBit(kscrib::LocationKey(r.deathState, r.deathCounty), number,
                               kscrib::location_bit::kDeath);
  }
  for (int n = highest; n >= 1; --n)
    if (!records_.count(n)) db_.personFiles.personsFile.Delete(n);

  // Marriage records, in the file's order of families.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    const Family& f = families[FamilyKey(rec)];
    kscrib::MarriageRecord m;
    m.husband = static_cast<int16_t>(numberOf(f.husband));
    m.wife = static_cast<int16_t>(numberOf(f.wife));
    const GedcomNode* marr = rec.Child("MARR");
    const GedcomNode* div = rec.Child("DIV");
    if (!m.Complete() || (fromKscrib_ && !marr && !div)) continue;
    current_ = m.husband;  // the cut texts of the marriage go into the husband's notes
    for (const GedcomNode& c : rec.children) {
      if (&c == marr) {
        MapEvent(c, m.date, m.state, m.county, m.place);
      } else if (&c == div) {
        m.kind = kscrib::kDivorceKind;
        for (const GedcomNode& d : c.children) {
          if (d.tag == "DATE" && kscrib::IsEmptyDate(m.secondDate)) m.secondDate = Date(d);
          else log_.LeftOut(d, "not kept with the divorce");
        }
      } else if (c.tag == "NOTE") {
        const std::string text = Text(c, NoteText(c));
        if (m.remark == 0) m.remark = ShortLine(c, text, "Marriage note", current_);
        else AddNote(current_, "Marriage note: " + text);
      } else if (c.tag == "SOUR") {
        Cite(c, kSourceOther, current_);
      } else if (c.tag != "HUSB" && c.tag != "WIFE" && c.tag != "CHIL" && c.tag != "SLGS") {
        log_.LeftOut(c, "not a record type of this database");
      }
    }
    const int record = db_.marriages.AddMarriage(m);
    if (record) {
      ++counts.marriages;
      log_.Add(0, (rec.xref.empty() ? "the FAM of line " + std::to_string(rec.line) : rec.xref) +
                      " -> marriage record " + std::to_string(record));
    }
  }

  for (auto& [child, link] : parentRecords) {
    kscrib::ParentRecord p;
    p.father = static_cast<int16_t>(link.father);
    p.mother = static_cast<int16_t>(link.mother);
    p.child = static_cast<int16_t>(child);
    p.childNumber = static_cast<uint8_t>(link.childNumber);
    p.note = Line(kscrib::kLinePool, link.tag.substr(0, kMaxPlaceText));
    if (db_.parents.AddParentRecord(child, p)) {
      ++counts.parentRecords;
      PersonRecord& r = records_[child];
      if (!(r.flags & kscrib::person_flag::kParentRecords)) {
        r.flags |= kscrib::person_flag::kParentRecords;
        db_.persons.Write(child, r);
      }
    }
  }
  current_ = 0;
  StoreNotes(counts);
  return counts;
}

// The persons to import: all of them, or the 500 nearest to one (breadth first over
// parents, children and spouses).
std::vector<const GedcomNode*> Nearest(const GedcomFile& file, const GedcomNode& start,
                                       size_t max) {
  std::vector<const GedcomNode*> out;
  std::set<std::string> seen{start.xref};
  std::deque<const GedcomNode*> todo{&start};
  while (!todo.empty() && out.size() < max) {
    const GedcomNode* p = todo.front();
    todo.pop_front();
    out.push_back(p);
    for (const GedcomNode& link : p->children) {
      if (link.tag != "FAMC" && link.tag != "FAMS") continue;
      const GedcomNode* fam = file.Record(link.value);
      if (!fam) continue;
      for (const GedcomNode& m : fam->children) {
        const bool parent = m.tag == "HUSB" || m.tag == "WIFE";
        if (!(parent || (m.tag == "CHIL" && link.tag == "FAMS"))) continue;
        const GedcomNode* q = file.Record(m.value);
        if (q && q->tag == "INDI" && seen.insert(m.value).second) todo.push_back(q);
      }
    }
  }
  return out;
}

// The person numbers: the file's own when every xref is @I<n>@ with n 1..500 (our export),
// else 1, 2, ... in the file's order.
std::map<std::string, int> Numbering(const std::vector<const GedcomNode*>& persons) {
  std::map<std::string, int> numbers;
  std::set<int> used;
  bool own = true;
  for (const GedcomNode* p : persons) {
    const std::string& x = p->xref;
    int n = 0;
    bool digits = x.size() > 3 && x[1] == 'I' && x.size() <= 7;
    for (size_t i = 2; digits && i + 1 < x.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(x[i]))) digits = false;
      else n = n * 10 + (x[i] - '0');
    }
    if (!digits || x[2] == '0' || n < 1 || n > kscrib::kMaxPersons || !used.insert(n).second) {
      own = false;
      break;
    }
    numbers[x] = n;
  }
  if (own) return numbers;
  numbers.clear();
  int n = 0;
  for (const GedcomNode* p : persons) numbers[p->xref] = ++n;
  return numbers;
}

class CreatingDialogue : public kscrib::CatalogueDialogue {
 public:
  void EarlierVersion(bool) override {}
  bool CreateNewFiles() override { return true; }
  bool ConfirmOverwrite() override { return true; }
  void FilesSaved(const std::string&) override {}
  void CannotSaveFiles(const std::string&) override {}
  void ForgetDataDirectory() override {}
  void CannotCreateHistory() override {}
  void CannotCreateFiles() override {}
};

}  // namespace

int ImportGedcomFile(const ImportOptions& o, platform::FileSystem& fs, platform::Clock& clock,
                     std::ostream& out, std::ostream& err) {
  const std::string prefix = "kscrutil: import: ";
  std::string bytes;
  if (int rc = ReadWholeFile(fs, o.gedcomFile, &bytes); rc != 0) {
    err << prefix << "cannot read " << o.gedcomFile << " (DOS error " << rc << ")\n";
    return 1;
  }
  GedcomReadResult read = ReadGedcom(bytes);
  if (!read.ok) {
    err << prefix << o.gedcomFile << ": " << DescribeProblem(read.error)
        << "\nNothing was written.\n";
    return 1;
  }
  const GedcomFile& file = read.file;
  ImportLog log;
  log.Add(0, "Import of " + o.gedcomFile + " (" + std::string(CharsetName(file.charset)) + ")");
  for (const GedcomProblem& w : file.warnings) log.Add(w.line, w.message);

  std::vector<const GedcomNode*> all;
  for (const GedcomNode& r : file.records) {
    if (r.tag != "INDI") continue;
    if (r.xref.empty()) log.LeftOut(r, "a person without an xref cannot be linked");
    else all.push_back(&r);
  }
  std::vector<const GedcomNode*> chosen = all;
  if (!o.around.empty()) {
    const GedcomNode* start = file.Record(o.around);
    if (!start || start->tag != "INDI") {
      err << prefix << o.around << " is not a person (INDI) of " << o.gedcomFile
          << "\nNothing was written.\n";
      return 1;
    }
    chosen = Nearest(file, *start, kscrib::kMaxPersons);
  } else if (all.size() > static_cast<size_t>(kscrib::kMaxPersons)) {
    err << prefix << o.gedcomFile << " holds " << all.size()
        << " persons; a database holds at most " << kscrib::kMaxPersons
        << ".\nGive --around XREF to import the " << kscrib::kMaxPersons
        << " persons nearest to one person by family links.\nNothing was written.\n";
    return 1;
  }
  // Keep the file's order among the persons taken.
  {
    std::set<const GedcomNode*> taken(chosen.begin(), chosen.end());
    chosen.clear();
    for (const GedcomNode* p : all)
      if (taken.count(p)) chosen.push_back(p);
    for (const GedcomNode* p : all)
      if (!taken.count(p)) log.Add(p->line, p->xref + ": not among the persons taken");
  }
  const std::map<std::string, int> numbers = Numbering(chosen);
  const std::string fromSource = AsciiUpper(TrimSpaces(file.records.front().ChildValue("SOUR")));
  const bool fromKscrib = fromSource == "KSCRIB";

  const std::string dir = WithSlash(o.dataDirectory);
  if (!fs.DirExists(dir) && fs.MakeDir(dir) != 0) {
    err << prefix << "cannot create the directory " << o.dataDirectory << "\n";
    return 1;
  }
  kscrib::DirectoryLock lock(fs);
  if (lock.Take(dir) == kscrib::DirectoryLock::Outcome::kInUse) {
    err << prefix << "the database in " << dir << " is in use by another program\n";
    return 1;
  }
  // A switch an earlier import left halfway is finished first.
  if (const kscrib::SwitchOutcome sw = kscrib::FinishDatabaseSwitch(fs, dir, kscrib::SwitchAccess::kLockHeld);
      sw.kind == kscrib::SwitchOutcome::kCannotFinish) {
    err << prefix << sw.message << "\nNothing was written.\n";
    return 1;
  }
  const bool hasDatabase = HoldsDatabase(fs, dir);
  if (hasDatabase && !o.replace) {
    err << prefix << dir << " holds a database already; give --replace to replace it (its "
                            "files are first copied into a SAVED folder)\nNothing was written.\n";
    return 1;
  }

  const std::string temp = dir + kTempFolder + "/";
  RemoveDatabaseFolder(fs, temp);
  if (fs.MakeDir(temp) != 0) {
    err << prefix << "cannot create the folder " << temp << "\n";
    return 1;
  }
  Importer::Counts counts;
  try {
    kscrib::Storage storage(fs);
    kscrib::Catalogue catalogue(storage, clock);
    CreatingDialogue dialogue;
    catalogue.OpenDatabase(temp, dialogue);
    DataFiles data{};
    IndexFiles indexes{};
    for (int i = 0; i < kscrib::kDataFileCount; ++i)
      data[i] = &catalogue.data(static_cast<kscrib::DataFileId>(i));
    for (int i = 0; i < kscrib::kIndexFileCount; ++i)
      indexes[i] = &catalogue.index(static_cast<kscrib::IndexFileId>(i));
    {
      FamilyDatabase db(data, indexes);
      Importer importer(file, db, log, fromKscrib, fs, temp);
      counts = importer.Run(chosen, numbers);
    }
    catalogue.CloseAll(true);
  } catch (const kscrib::ProgramEnd& e) {
    RemoveDatabaseFolder(fs, temp);
    err << prefix << "building the database failed (" << e.what() << ")\nNothing was written.\n";
    return 1;
  }

  std::string saved;
  if (hasDatabase) {
    saved = SaveDatabaseFiles(fs, clock, dir);
    if (saved.empty()) {
      RemoveDatabaseFolder(fs, temp);
      err << prefix << "the existing files could not be copied into a SAVED folder\n"
             "Nothing was written.\n";
      return 1;
    }
  }
  const std::string savedFolder = saved.empty() ? std::string() : WithSlash(saved.substr(dir.size()));
  if (int rc = SwitchToImportedDatabase(fs, dir, std::string(kTempFolder) + "/", savedFolder,
                                        counts.notePersons);
      rc != 0) {
    // With its record written the switch is under way, and the next reader finishes it;
    // without, no file has moved.
    const bool underWay = fs.FileExists(dir + kscrib::kSwitchFile);
    err << prefix << "moving the new files into " << dir << " failed (DOS error " << rc << "); "
        << (underWay ? std::string(kscrib::kSwitchFile) +
                           " lists the moves, and the next KSCRIB, verify, recover, report or "
                           "import finishes them"
                     : std::string("no file was moved"))
        << (saved.empty() ? "" : "; the old files are in " + saved) << "\n";
    if (!underWay) RemoveDatabaseFolder(fs, temp);
    return 1;
  }
  RemoveDatabaseFolder(fs, temp);

  for (const auto& [xref, n] : numbers) log.Add(0, xref + " -> person #" + std::to_string(n));
  std::string text;
  for (const std::string& l : log.lines) text += l + "\n";
  if (int rc = WriteWholeFile(fs, dir + kLogFile, text); rc != 0)
    err << prefix << "cannot write " << dir << kLogFile << " (DOS error " << rc << ")\n";

  out << "Imported " << o.gedcomFile << " into " << dir << ": " << counts.persons
      << " persons, " << counts.marriages << " marriages, " << counts.parentRecords
      << " parent records, " << counts.events << " events, " << counts.sources << " sources, "
      << counts.notes << " history notes; " << (all.size() - chosen.size()) << " persons not taken; "
      << log.leftOut << " lines left out and " << log.changed
      << " values changed (see " << kLogFile << ")\n";
  if (!saved.empty()) out << "The files of the old database were copied into " << saved << "\n";
  return 0;
}

}  // namespace kscrutil
