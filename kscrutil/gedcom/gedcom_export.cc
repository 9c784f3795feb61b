/*
 * Turns a family database into one GEDCOM 5.5.1 text and writes it to a file or to standard
 * output. ExportGedcomFile locks the directory, opens the database read-only and lets an Exporter
 * build the whole text before any output is written. Run numbers the families first, from the
 * marriage records and then from the parents of the persons, because the person records point to
 * them. While the persons are written, Events gathers source numbers, note records and sealings
 * that go out later. Stored text is code page 437 and becomes UTF-8 on its way into GedcomLines,
 * which escapes and splits it.
 */
#include "kscrutil/gedcom/gedcom_export.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "kscrib/notes/history_file.h"
#include "kscrib/settings/config_layout.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_database.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_files.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/read_only_database.h"
#include "platform/version.h"
#include "platform/dos_error.h"

namespace kscrutil {

namespace {

using kscrib::PersonRecord;

// The longest output line in bytes, counting level, tag, space and value but not the newline.
constexpr size_t kMaxLine = 255;
// Bytes of code page 437, so names must go through Unmarked before Cp437ToUtf8 changes them.
constexpr char kOpenMark = '\xAE', kCloseMark = '\xAF';

// Ref('I', 12) gives "@I12@". The letter keeps persons, families, sources and notes with the same
// number apart.
std::string Ref(char kind, int n) { return "@" + std::string(1, kind) + std::to_string(n) + "@"; }

// A part of a name with its particle marks taken out; particle gets the marked text when
// the part begins with it.
std::string Unmarked(const std::string& part, std::string* particle, bool* elsewhere) {
  const size_t open = part.find(kOpenMark);
  // The closing mark counts only after an opening one. A part without such a pair is returned
  // unchanged, with any single mark still in it.
  const size_t close = open == std::string::npos ? open : part.find(kCloseMark, open);
  if (close == std::string::npos) return part;
  const std::string inside = part.substr(open + 1, close - open - 1);
  // Marks around "van" in front of " Dyk" give the particle "van" and the result "van Dyk". A pair
  // further inside also loses its marks but sets elsewhere, so that the caller can report it.
  if (open == 0) *particle = inside;
  else *elsewhere = true;
  return part.substr(0, open) + inside + part.substr(close + 1);
}

// The words of given names that are a suffix (NSFX) when they end them.
constexpr std::string_view kSuffixes[] = {"Jr.", "Jr", "Sr.", "Sr", "II", "III", "IV"};

// part without the prefix in front of it (and the space after it).
std::string WithoutPrefix(const std::string& part, const std::string& prefix) {
  // An empty prefix, or one the part does not begin with, leaves the part as it is.
  if (prefix.empty() || part.compare(0, prefix.size(), prefix) != 0) return part;
  return std::string(TrimSpaces(std::string_view(part).substr(prefix.size())));
}

// NAME with a "/" only around the surname (one inside a part becomes a space), and the exact
// parts under it: NPFX, GIVN, SPFX, SURN and NSFX.
std::string NameLines(const std::string& given, const std::string& surname,
                      const std::string& npfx, const std::string& spfx) {
  // The slashes delimit the surname in a NAME value, so a slash inside a part would move that
  // boundary.
  auto noSlash = [](std::string text) {
    std::replace(text.begin(), text.end(), '/', ' ');
    return text;
  };
  // Given names "Dr. John Jr." with npfx "Dr." and surname "van Dyk" with spfx "van" give NAME
  // "Dr. John Jr. /van Dyk/", then NPFX "Dr.", GIVN "John", SPFX "van", SURN "Dyk" and NSFX "Jr.".
  // The prefix is taken off before the suffix is looked for.
  std::string givn = WithoutPrefix(given, npfx), nsfx;
  for (std::string_view suffix : kSuffixes) {
    // The suffix must follow a space and leave something in front of it. "John III" therefore does
    // not match "II", as an "I" stands before it, and given names that are just "Jr." stay in
    // GIVN.
    if (givn.size() > suffix.size() + 1 && givn.compare(givn.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        givn[givn.size() - suffix.size() - 1] == ' ') {
      nsfx = std::string(suffix);
      givn = std::string(TrimSpaces(std::string_view(givn).substr(0, givn.size() - suffix.size())));
      break;
    }
  }
  // NAME carries the full parts, prefix and suffix included. An empty surname still gets its two
  // slashes.
  std::string out = GedcomLines(
      1, "NAME", Cp437ToUtf8(noSlash(given) + (given.empty() ? "" : " ") + "/" + noSlash(surname) + "/"));
  if (!npfx.empty()) out += GedcomLines(2, "NPFX", Cp437ToUtf8(npfx));
  if (!givn.empty()) out += GedcomLines(2, "GIVN", Cp437ToUtf8(givn));
  if (!spfx.empty()) out += GedcomLines(2, "SPFX", Cp437ToUtf8(spfx));
  if (const std::string surn = WithoutPrefix(surname, spfx); !surn.empty())
    out += GedcomLines(2, "SURN", Cp437ToUtf8(surn));
  if (!nsfx.empty()) out += GedcomLines(2, "NSFX", Cp437ToUtf8(nsfx));
  return out;
}

// One FAM record to be written; its number is its key in families_. A husband or wife of 0 means
// that partner is not known, and record is filled only when marriage is not 0.
struct ExportFamily {
  int husband = 0, wife = 0;
  int marriage = 0;  // MARRY.DAT record, 0 for a couple without one
  kscrib::MarriageRecord record;
  // The number comes first in the pair, so sorting puts the children in birth order and uses the
  // person number to settle equal child numbers.
  std::vector<std::pair<int, int>> children;  // (child number 1..63, person)
};

// One FAMC line of a person. The birth flag decides about "PEDI birth"; tag is still in code page
// 437 and is read only for the other parents.
struct ChildLink {
  int family;
  bool birth;
  std::string tag;  // PEDI value or note
};

// The GEDCOM tags of the ordinances in the order of the record.
constexpr const char* kOrdinanceTags[kscrib::kOrdinances] = {"SLGC", "BAPL", "ENDL", "SLGS"};
// The index of SLGS in kOrdinanceTags; the two must stay in step.
constexpr int kSealingToSpouse = 3;

// The history note files of the database in dir (ending in "/"), by person: the folder is
// listed once, in any spelling of its names, instead of a look for each person (which
// lists the folder again for each person without notes). Nothing when dir is no host
// folder as it stands (a DOS path): then each person's file is looked for.
std::optional<std::map<int, std::string>> HistoryFiles(const std::string& dir) {
  std::map<int, std::string> files;
  auto folded = [](const char* name, std::string_view want) { return strcasecmp(name, std::string(want).c_str()) == 0; };
  std::string history;
  DIR* top = ::opendir(dir.c_str());
  if (top == nullptr) return std::nullopt;
  while (const dirent* e = ::readdir(top))
    if (folded(e->d_name, kscrib::kHistoryDir)) history = dir + e->d_name + "/";
  ::closedir(top);
  // An empty map, not nullopt: it says that no person has notes, so Events does not look for
  // single files.
  if (history.empty()) return files;
  DIR* d = ::opendir(history.c_str());
  if (d == nullptr) return files;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;  // K<n>.KSN
    // The shortest name that fits is K1.KSN, with 6 characters.
    if (name.size() < 6 || (name[0] != 'K' && name[0] != 'k')) continue;
    const size_t dot = name.find('.');
    if (dot == std::string::npos || !folded(name.c_str() + dot, ".KSN")) continue;
    int n = 0;
    // One to three digits between the K and the dot: in K12.KSN the dot is at index 3. The limit
    // also keeps n from overflowing.
    bool digits = dot > 1 && dot <= 4;
    for (size_t i = 1; digits && i < dot; ++i) {
      if (name[i] < '0' || name[i] > '9') digits = false;
      else n = n * 10 + (name[i] - '0');
    }
    // emplace keeps the first file listed when two names give the same number, such as K7.KSN and
    // K007.KSN.
    if (digits && n >= 1 && n <= kscrib::kMaxPersons) files.emplace(n, history + name);
  }
  ::closedir(d);
  return files;
}

// Collects the state of one export. The counts and maps are never cleared, so an object serves a
// single Run. It holds references to the database and the file system, which must outlive it.
class Exporter {
 public:
  Exporter(FamilyDatabase& db, platform::FileSystem& fs, std::string dir)
      : db_(db), fs_(fs), dir_(std::move(dir)) {}
  std::string Run(const std::string& researcher);
  int persons = 0, families = 0, events = 0, sources = 0, notes = 0;
  std::vector<std::string> leftOut;

 private:
  std::string Text(uint16_t reference, kscrib::PoolKind kind) {
    return Cp437ToUtf8(db_.pools.LineText(db_.Pool(kind), reference));
  }
  // The text file is read only for a text date; for other dates the text stays empty and
  // ExportGedcomDate ignores it.
  std::string DateValue(const kscrib::StoredDate& d) {
    std::string text = d.IsTextDate() ? db_.textDates.ReadText(d.TextRecord()) : std::string();
    return Cp437ToUtf8(ExportGedcomDate(d, text));
  }
  std::string PlaceValue(const std::string& state, uint16_t county, uint16_t place) {
    return Cp437ToUtf8(JoinGedcomPlace(state, db_.pools.LineText(db_.Pool(kscrib::kCountyPool), county),
                                       db_.pools.LineText(db_.Pool(kscrib::kLinePool), place)));
  }
  // Writes an event with its date and place one level below. With always false, an event without
  // both writes nothing. A caller that adds its own lines under the event must pass true, or those
  // lines would hang under whatever was written before.
  void Event(std::string& out, int level, const char* tag, const kscrib::StoredDate& date,
             const std::string& state, uint16_t county, uint16_t place, bool always) {
    const std::string d = DateValue(date), p = PlaceValue(state, county, place);
    if (d.empty() && p.empty() && !always) return;
    out += GedcomLines(level, tag, "");
    if (!d.empty()) out += GedcomLines(level + 1, "DATE", d);
    if (!p.empty()) out += GedcomLines(level + 1, "PLAC", p);
  }
  int FamilyOf(int father, int mother);
  // The christening, burial, immigration, will, ordinances, sources and history notes of a
  // person.
  void Events(std::string& out, int n, const PersonRecord& r);
  void Line(std::string& out, int level, const char* tag, uint16_t reference) {
    if (std::string t = Text(reference, kscrib::kLinePool); !t.empty()) out += GedcomLines(level, tag, t);
  }
  void DateLine(std::string& out, int level, const char* tag, const kscrib::StoredDate& d) {
    if (std::string t = DateValue(d); !t.empty()) out += GedcomLines(level, tag, t);
  }

  FamilyDatabase& db_;
  platform::FileSystem& fs_;
  std::string dir_;
  // Numbers are given in the order the citations are first met, while the map itself is ordered by
  // text.
  std::map<std::string, int> sourceIds_;  // citation text -> @S<n>@
  // Level 0 records cannot stand inside a person's record, so they are gathered here and appended
  // after the sources.
  std::string noteRecords_;
  // The key is the F number. For a family with a marriage record it is also the number of that
  // record.
  std::map<int, ExportFamily> families_;
  // Filled by Events and emptied into the FAM records by Run, so it is complete only after the
  // last person.
  std::map<int, kscrib::Ordinance> sealings_;  // person -> sealing to spouse
  // nullopt means the folder could not be listed and each name is tried; an empty map means there
  // are no notes.
  std::optional<std::map<int, std::string>> noteFiles_;  // person -> history note file
  std::map<std::pair<int, int>, int> byCouple_;
  int nextFamily_ = 1;
};

// Appends the level 1 structures of person n, who must already have an open INDI record in out.
// Lines at level 2 and 3 belong to the last line above them with a lower level, so the order of
// the writes matters.
void Exporter::Events(std::string& out, int n, const PersonRecord& r) {
  kscrib::EventRecords& ev = db_.events;
  if (kscrib::ChristeningRecord c; ev.ReadChristening(r.christening, n, c)) {
    ++events;
    Event(out, 1, "CHR", c.date, c.state, c.county, c.place, true);
    Line(out, 2, "NOTE", c.note);
  }
  kscrib::BurialRecord b;
  kscrib::CemeteryRecord cem;
  if (ev.ReadBurial(r.burial, n, b, &cem)) {
    ++events;
    out += "1 BURI\n";
    if (std::string p = PlaceValue(cem.state, cem.county, cem.place); !p.empty())
      out += GedcomLines(2, "PLAC", p);
    out += GedcomLines(2, "_CEME", Cp437ToUtf8(cem.name));
    // Level 3 puts this note under _CEME, so it belongs to the cemetery; the burial's own note
    // follows at level 2.
    Line(out, 3, "NOTE", cem.note);
    const std::string surname = kscrib::SurnameForEdit(b.name), given = kscrib::GivenNamesForEdit(b.name);
    // The name on the stone is written only when it differs from the one TombstoneName builds from
    // the person's name.
    if (b.name != kscrib::TombstoneName(kscrib::SurnameForEdit(r.name), kscrib::GivenNamesForEdit(r.name)))
      out += GedcomLines(2, "_TNAM", Cp437ToUtf8(given + (given.empty() ? "" : " ") + "/" + surname + "/"));
    DateLine(out, 2, "_TBIR", b.birth);
    DateLine(out, 2, "_TDEA", b.death);
    Line(out, 2, "_INSC", b.inscription);
    Line(out, 2, "NOTE", b.note);
  }
  if (kscrib::ImmigrationRecord im; ev.ReadImmigration(r.immigration, n, im)) {
    ++events;
    const std::string country = Text(im.originCountry, kscrib::kCountyPool);
    const std::string origin = Text(im.originPlace, kscrib::kLinePool);
    const bool hasOrigin = !country.empty() || !origin.empty();
    const std::string dest = PlaceValue(im.state, im.county, im.place);
    // A record that holds nothing but an origin becomes EMIG alone. One without an origin always
    // gets its IMMI, even if all its fields are empty, so the record does not vanish.
    if (!hasOrigin || !kscrib::IsEmptyDate(im.date) || !dest.empty() || im.note != 0) {
      Event(out, 1, "IMMI", im.date, im.state, im.county, im.place, true);
      Line(out, 2, "NOTE", im.note);
    }
    // The origin's last part is its country (a place without one ends in a comma).
    if (hasOrigin) {
      out += "1 EMIG\n" + GedcomLines(2, "PLAC", origin.empty() ? country : origin + ", " + country);
    }
  }
  if (kscrib::WillRecord w; ev.ReadWill(r.will, n, w)) {
    ++events;
    const std::string place = PlaceValue(w.state, w.county, w.place);
    // A record whose only content is a probate date gives just PROB; a WILL line would claim a
    // will the record does not state.
    const bool probateOnly = w.kind == kscrib::kWillNotStated && kscrib::IsEmptyDate(w.date) &&
                             place.empty() && w.note == 0 && !kscrib::IsEmptyDate(w.probate);
    if (!probateOnly) {
      Event(out, 1, "WILL", w.date, w.state, w.county, w.place, true);
      if (w.kind == kscrib::kEstate) out += "2 TYPE Estate\n";
      else if (w.kind != kscrib::kWill) out += "2 TYPE Not stated\n";
      Line(out, 2, "NOTE", w.note);
    }
    if (!kscrib::IsEmptyDate(w.probate)) {
      out += "1 PROB\n";
      DateLine(out, 2, "DATE", w.probate);
    }
  }
  if (kscrib::OrdinanceRecord o; r.ordinances != 0 && ev.ReadOrdinances(r.ordinances, o)) {
    ++events;
    for (int i = 0; i < kscrib::kOrdinances; ++i) {
      const kscrib::Ordinance& ord = o.ordinances[static_cast<size_t>(i)];
      if (ord.Empty()) continue;
      // Held back until Run writes the families, where SLGS goes.
      if (i == kSealingToSpouse) {  // GEDCOM has it under the family
        sealings_[n] = ord;
        continue;
      }
      out += "1 " + std::string(kOrdinanceTags[i]) + "\n";
      DateLine(out, 2, "DATE", ord.date);
      if (!ord.code.empty()) out += GedcomLines(2, "TEMP", Cp437ToUtf8(ord.code));
    }
  }
  if (r.sources != 0) {
    for (const kscrib::Citation& c : ev.ReadSources(r.sources).citations) {
      ++sources;
      const std::string text = Cp437ToUtf8(c.text);
      // The new number is worked out before emplace inserts, so the third different text becomes
      // S3. A text seen before is not inserted again and gives its old number. The sources count
      // goes up for each citation, so it can exceed the number of SOUR records.
      auto [it, added] = sourceIds_.emplace(text, static_cast<int>(sourceIds_.size()) + 1);
      out += "1 SOUR " + Ref('S', it->second) + "\n";
      if (c.type != 8) out += "2 _TYPE " + std::to_string(c.type) + "\n";
    }
  }
  // The history notes, line by line, as a note record of the person's.
  std::string bytes;
  std::string file = kscrib::HistoryFileName(dir_, n);
  // Once the folder has been listed, the listing alone decides: a person not in it gets an empty
  // name and the file test is skipped.
  if (noteFiles_) {
    const auto noted = noteFiles_->find(n);
    file = noted == noteFiles_->end() ? std::string() : noted->second;
  }
  if (!file.empty() && fs_.FileExists(file) && ReadWholeFile(fs_, file, &bytes) == 0) {
    // 0x1A is the DOS end-of-file mark; it and the bytes behind it are no text.
    if (const size_t eof = bytes.find('\x1A'); eof != std::string::npos) bytes.erase(eof);
    std::string text;
    // Line ends are normalised to "\n", which GedcomLines turns into CONT lines. A newline at the
    // very end adds no empty line: "a\r\nb\r\n" becomes "a\nb".
    for (size_t p = 0; p < bytes.size();) {
      size_t e = bytes.find('\n', p);
      if (e == std::string::npos) e = bytes.size();
      std::string line = bytes.substr(p, e - p);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += (p == 0 ? "" : "\n") + Cp437ToUtf8(line);
      p = e + 1;
    }
    if (!bytes.empty()) {
      ++notes;
      out += "1 NOTE " + Ref('N', n) + "\n";
      // The person's number serves as the note's number, which is unique because a person has at
      // most one such record. The id travels in the tag argument, where its "@" signs are not
      // doubled.
      noteRecords_ += GedcomLines(0, Ref('N', n) + " NOTE", text);
    }
  }
}

// Finds the couple in either order, so parents 8 and 5 share the family of a marriage record that
// has 5 and 8. An unknown parent is 0 and takes part in the key: a father alone is a different
// family from the same father with a mother. A couple not found gets a new family without a
// marriage.
int Exporter::FamilyOf(int father, int mother) {
  auto it = byCouple_.find({father, mother});
  if (it == byCouple_.end()) it = byCouple_.find({mother, father});
  if (it != byCouple_.end()) return it->second;
  const int id = nextFamily_++;
  ExportFamily& f = families_[id];
  f.husband = father;
  f.wife = mother;
  byCouple_[{father, mother}] = id;
  return id;
}

std::string Exporter::Run(const std::string& researcher) {
  noteFiles_ = HistoryFiles(dir_);
  kscrib::Persons& ps = db_.persons;
  const int count = ps.RecordCount();
  // The marriage records first, so that they keep their numbers.
  const int marriages = db_.marryFile.RecordCount();
  // Record numbers start at 1 and end at RecordCount() - 1.
  for (int n = 1; n < marriages; ++n) {
    kscrib::MarriageRecord m;
    if (!db_.marriages.Read(n, m) || !m.Complete()) continue;
    ExportFamily& f = families_[n];
    f.husband = m.husband;
    f.wife = m.wife;
    f.marriage = n;
    f.record = m;
    // When a husband and wife have two marriage records, both become families, but the first stays
    // in byCouple_ and receives the children.
    byCouple_.emplace(std::pair<int, int>(m.husband, m.wife), n);
  }
  // New families start above all marriage records: a count of 10 means records 1 to 9 and a first
  // new family F10. The minimum of 1 keeps 0 free, which means "no family" below.
  nextFamily_ = std::max(1, marriages);

  std::map<int, PersonRecord> records;
  std::map<int, std::vector<ChildLink>> links;
  for (int n = 1; n < count; ++n) {
    PersonRecord r;
    if (!ps.IsPerson(n) || !ps.Read(n, r)) continue;
    records[n] = r;
  }
  // Turns a parent or spouse number without an exported person into 0, so that no pointer is made
  // from it.
  auto person = [&](int n) { return records.count(n) ? n : 0; };
  // This pass must finish before a person is written. Person 3 may be the father of person 40, and
  // the family for the FAMS line of 3 arises only when 40 is reached.
  for (auto& [n, r] : records) {
    const int father = person(r.father), mother = person(r.mother);
    if (father || mother) {
      const int fam = FamilyOf(father, mother);
      families_[fam].children.push_back({r.childNumber, n});
      links[n].push_back({fam, true, "birth"});
    }
    for (const kscrib::ParentEntry& e : db_.parents.RecordsOf(n)) {
      const int pf = person(e.parents.father), pm = person(e.parents.mother);
      if (!pf && !pm) continue;
      const int fam = FamilyOf(pf, pm);
      families_[fam].children.push_back(
          {e.parents.childNumber ? e.parents.childNumber : kscrib::kChildNumberNotGiven, n});
      // The note is kept unconverted, as its lower-case form is compared with the PEDI values
      // before it is written.
      links[n].push_back({fam, false, db_.pools.LineText(db_.Pool(kscrib::kLinePool), e.parents.note)});
    }
    // These flags get no GEDCOM line; they are reported as left out.
    if (r.flags & (kscrib::person_flag::kFatherUncertain | kscrib::person_flag::kMotherUncertain |
                   kscrib::person_flag::kSpouseUncertain))
      leftOut.push_back("person #" + std::to_string(n) + ": the uncertain tags");
  }

  std::string out;
  out += "0 HEAD\n1 SOUR KSCRIB\n2 VERS " + std::string(platform::kKscribVersion) +
         "\n2 NAME THE KINSCRIBE\n";
  // The researcher string holds the name, a zero byte and further text. Without a zero byte the
  // whole string is the name.
  const size_t sep = researcher.find('\0');
  const std::string rName = Cp437ToUtf8(researcher.substr(0, sep));
  const std::string rMore = sep == std::string::npos ? std::string()
                                                     : Cp437ToUtf8(researcher.substr(sep + 1));
  // Every file names its submitter: the researcher, or "unknown" when none is set.
  out += "1 SUBM @U1@\n";
  out += "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
  out += "0 @U1@ SUBM\n" + GedcomLines(1, "NAME", rName.empty() ? "unknown" : rName);
  if (!rMore.empty()) out += GedcomLines(1, "NOTE", rMore);

  for (auto& [n, r] : records) {
    ++persons;
    out += "0 " + Ref('I', n) + " INDI\n";
    std::string spfx, npfx;
    bool elsewhere = false;
    const std::string surname = Unmarked(kscrib::SurnameForEdit(r.name), &spfx, &elsewhere);
    const std::string given = Unmarked(kscrib::GivenNamesForEdit(r.name), &npfx, &elsewhere);
    // The words stay in the name, but where the marks stood is lost.
    if (elsewhere) leftOut.push_back("person #" + std::to_string(n) + ": a particle mark inside a name");
    if (!surname.empty() || !given.empty()) out += NameLines(given, surname, npfx, spfx);
    if (r.sex == kscrib::kSexMale) out += "1 SEX M\n";
    if (r.sex == kscrib::kSexFemale) out += "1 SEX F\n";
    Event(out, 1, "BIRT", r.birthDate, r.birthState, r.birthCounty, r.birthPlace, false);
    // The special text would otherwise go out as a date phrase; "DEAT Y" states the death without
    // a date.
    if (r.deathDate.IsTextDate() && db_.textDates.ReadText(r.deathDate.TextRecord()) == kDeceasedText) {
      out += "1 DEAT Y\n";  // died, when or where not known
      if (std::string p = PlaceValue(r.deathState, r.deathCounty, r.deathPlace); !p.empty())
        out += GedcomLines(2, "PLAC", p);
    } else {
      Event(out, 1, "DEAT", r.deathDate, r.deathState, r.deathCounty, r.deathPlace, false);
    }
    Events(out, n, r);
    if (std::string o = Text(r.occupation, kscrib::kLinePool); !o.empty())
      out += GedcomLines(1, "OCCU", o);
    if (std::string t = Text(r.note, kscrib::kLinePool); !t.empty()) out += GedcomLines(1, "NOTE", t);
    for (const ChildLink& l : links[n]) {
      out += "1 FAMC " + Ref('F', l.family) + "\n";
      std::string lower = l.tag;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Adopted, foster and sealed are the other PEDI values of GEDCOM and match in any case.
      // Other text is kept as a note under the FAMC line.
      if (l.birth) out += "2 PEDI birth\n";
      else if (lower == "adopted" || lower == "foster" || lower == "sealed") out += "2 PEDI " + lower + "\n";
      else if (!l.tag.empty()) out += GedcomLines(2, "NOTE", Cp437ToUtf8(l.tag));
    }
    // The family with the spouse the person record names comes first (an import takes
    // the spouse from it); _SPOU names a spouse only when no family holds the two.
    std::vector<int> own;
    bool spouseFamily = false;
    for (auto& [id, f] : families_) {
      if (f.husband != n && f.wife != n) continue;
      const int partner = f.husband == n ? f.wife : f.husband;
      // With spouse 7 and the families F2 (partner 9) and F5 (partner 7), the lines are FAMS F5,
      // then F2. Testing partner for 0 first keeps a family with one parent from matching a person
      // without a spouse. Only the first matching family moves to the front.
      if (partner && partner == person(r.spouse) && !spouseFamily) {
        own.insert(own.begin(), id);
        spouseFamily = true;
      } else {
        own.push_back(id);
      }
    }
    for (int id : own) out += "1 FAMS " + Ref('F', id) + "\n";
    if (person(r.spouse) && !spouseFamily) out += "1 _SPOU " + Ref('I', r.spouse) + "\n";
    // No spouse named although a family has a partner: an empty _SPOU says so (an import
    // would take the partner of the first family).
    if (!person(r.spouse)) {
      for (int id : own) {
        const ExportFamily& f = families_[id];
        if ((f.husband == n ? f.wife : f.husband) != 0) {
          out += "1 _SPOU\n";
          break;
        }
      }
    }
  }

  // A sealing to spouse goes with the family of the person and the spouse the person record
  // names, else with the person's first family.
  std::map<int, std::vector<int>> sealedIn;  // family -> persons whose sealing it carries
  // The first family found is a provisional choice, replaced when a later one has the named
  // spouse. The persons come in number order, so each list in sealedIn starts with the lowest
  // number.
  for (const auto& [n, ord] : sealings_) {
    int chosen = 0;
    for (const auto& [id, f] : families_) {
      if (f.husband != n && f.wife != n) continue;
      const int partner = f.husband == n ? f.wife : f.husband;
      if (!chosen || (partner && partner == records[n].spouse)) chosen = id;
      if (partner && partner == records[n].spouse) break;
    }
    if (chosen) sealedIn[chosen].push_back(n);
    else leftOut.push_back("person #" + std::to_string(n) + ": the sealing to spouse (no family)");
  }
  for (auto& [id, f] : families_) {
    ++families;
    out += "0 " + Ref('F', id) + " FAM\n";
    if (f.husband) out += "1 HUSB " + Ref('I', f.husband) + "\n";
    if (f.wife) out += "1 WIFE " + Ref('I', f.wife) + "\n";
    std::sort(f.children.begin(), f.children.end());
    for (auto& [number, child] : f.children) out += "1 CHIL " + Ref('I', child) + "\n";
    if (f.marriage) {
      const kscrib::MarriageRecord& m = f.record;
      // A marriage record always gives MARR, even without date and place; a family known only
      // through its children gets none.
      Event(out, 1, "MARR", m.date, m.state, m.county, m.place, true);
      // The second date is the divorce date only when Divorce() says so. Otherwise it has no
      // GEDCOM line here and is reported if it is not empty; id is the record number in that
      // message.
      if (m.Divorce()) {
        out += "1 DIV\n";
        if (std::string d = DateValue(m.secondDate); !d.empty()) out += GedcomLines(2, "DATE", d);
      } else if (!kscrib::IsEmptyDate(m.secondDate)) {
        leftOut.push_back("marriage record " + std::to_string(id) + ": the second date");
      }
      if (std::string t = Text(m.remark, kscrib::kLinePool); !t.empty()) out += GedcomLines(1, "NOTE", t);
    }
    if (auto it = sealedIn.find(id); it != sealedIn.end()) {
      // A family gets one SLGS, from the person with the lowest number. The other's sealing is
      // only compared with it and reported when date or code differ.
      const kscrib::Ordinance& ord = sealings_[it->second.front()];
      out += "1 SLGS\n";
      DateLine(out, 2, "DATE", ord.date);
      if (!ord.code.empty()) out += GedcomLines(2, "TEMP", Cp437ToUtf8(ord.code));
      for (size_t i = 1; i < it->second.size(); ++i) {
        const kscrib::Ordinance& other = sealings_[it->second[i]];
        if (DateValue(other.date) != DateValue(ord.date) || other.code != ord.code)
          leftOut.push_back("person #" + std::to_string(it->second[i]) +
                            ": a sealing to spouse unlike the partner's");
      }
    }
  }
  // The records come out in the order of their texts, so the S numbers need not rise.
  for (const auto& [text, id] : sourceIds_)
    out += "0 " + Ref('S', id) + " SOUR\n" + GedcomLines(1, "TITL", text);
  out += noteRecords_;
  out += "0 TRLR\n";
  return out;
}

// Writes the file through a temporary file beside it, renamed over it when complete: a
// failed write leaves the file as it was and no half file. A device or pipe (no regular
// file) is written directly.
int WriteOutputFile(platform::FileSystem& fs, const std::string& path, const std::string& text) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return WriteWholeFile(fs, path, text);
  const std::string temp = path + ".KSTMP";
  int rc = WriteWholeFile(fs, temp, text);
  if (rc == 0) rc = fs.Replace(temp, path);
  // Also reached when the rename failed. The result of Erase is dropped, so the caller sees the
  // error that came first.
  if (rc != 0) (void)fs.Erase(temp);
  return rc;
}

}  // namespace

// Builds the line for one value, plus the lines that continue it one level down: CONT after a
// newline, CONC where a line would be too long. GedcomLines(1, "NOTE", "a\nb") gives "1 NOTE a"
// and "2 CONT b". An empty text still gives the line with the bare tag. The tag is written as it
// stands.
std::string GedcomLines(int level, std::string_view tag, std::string_view text) {
  // An "@" of a text is written "@@" (a single one would begin a pointer or an escape).
  // A calendar escape ("@#DFRENCH R@") stays as it is.
  std::string doubled;
  for (size_t i = 0; i < text.size(); ++i) {
    // "@#DJULIAN@ 1 JAN 1700" is copied up to its second "@" in one step, while "me@home" becomes
    // "me@@home". An "@" with no other behind it is always doubled.
    const size_t close = text[i] == '@' ? text.find('@', i + 1) : text.npos;
    if (close != text.npos && text[i + 1] == '#') {
      doubled.append(text.substr(i, close + 1 - i));
      i = close;
      continue;
    }
    doubled.push_back(text[i]);
    if (text[i] == '@') doubled.push_back('@');
  }
  const std::string_view value = doubled;
  std::string out;
  std::string head = std::to_string(level) + " " + std::string(tag);
  std::string contHead = std::to_string(level + 1) + " CONT";
  std::string concHead = std::to_string(level + 1) + " CONC";
  bool firstLine = true;
  size_t pos = 0;
  do {
    size_t nl = value.find('\n', pos);
    std::string_view line = value.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    const std::string* lead = firstLine ? &head : &contHead;
    firstLine = false;
    do {
      // For "1 NOTE" with 6 characters this leaves 255 - 6 - 1 = 248 bytes.
      const size_t room = kMaxLine - lead->size() - 1;
      size_t take = line.size();
      if (take > room) {
        take = room;
        // Never inside a UTF-8 character; before a space where one is near.
        while (take > 0 && (static_cast<unsigned char>(line[take]) & 0xC0) == 0x80) --take;
        // The space then begins the CONC value instead of ending a line, where a reader might drop
        // it. One in the first half of the room is ignored, so that lines do not get needlessly
        // short.
        size_t space = line.rfind(' ', take);
        if (space != std::string_view::npos && space > room / 2) take = space;
        // Never between the two of an "@@".
        size_t ats = 0;
        while (ats < take && line[take - 1 - ats] == '@') ++ats;
        // Doubled signs come in pairs, so an odd run before the cut means the cut is inside a
        // pair: after three "@" it moves back to two.
        if (ats % 2 == 1) --take;
      }
      out += *lead;
      if (take > 0) out += " " + std::string(line.substr(0, take));
      out += "\n";
      line.remove_prefix(take);
      lead = &concHead;
    } while (!line.empty());
    // Going one past the end stops the outer loop. A text that ends in a newline has pos equal to
    // its size and so gets one last empty CONT line.
    pos = nl == std::string_view::npos ? value.size() + 1 : nl + 1;
  } while (pos <= value.size());
  return out;
}

// Returns kExitOk or kExitFailed and explains each failure on err. The text is complete before the
// output is opened, so a database that cannot be read leaves an existing output file as it was.
int ExportGedcomFile(const ExportOptions& o, platform::FileSystem& fs, std::ostream& out,
                     std::ostream& err) {
  const std::string prefix = "kscrutil: export: ";
  const std::string dir = WithSlash(o.dataDirectory);
  // A folder that does not exist skips this step and gets its message from the next test.
  if (fs.DirExists(dir) && !FinishStoppedSwitch(fs, dir, "export", err)) return kExitFailed;
  if (!fs.DirExists(dir) || !HoldsDatabase(fs, dir)) {
    err << prefix << o.dataDirectory << " holds no database\n";
    return kExitFailed;
  }
  kscrib::DirectoryLock lock(fs);
  // Only kInUse stops the export; other outcomes go on. The lock object lives until the function
  // returns, so it also spans the writing of the output.
  if (lock.Take(dir) == kscrib::DirectoryLock::Outcome::kInUse) {
    err << prefix << "the database in " << dir << " is in use by another program\n";
    return kExitFailed;
  }
  std::string researcher;
  if (!o.startDirectory.empty()) {
    std::string bin;
    // The researcher is in the fourth record, at index 3, so the file must hold at least four. A
    // missing or shorter file is no error: the name stays empty and Run writes "unknown".
    if (ReadWholeFile(fs, WithSlash(o.startDirectory) + "KSCRIB.BIN", &bin) == 0 &&
        bin.size() >= 4 * kscrib::kConfigRecordSize) {
      researcher = kscrib::DecodeResearcherRecord(
          reinterpret_cast<const uint8_t*>(bin.data()) + 3 * kscrib::kConfigRecordSize);
    }
  }
  std::string text;
  int personsOut = 0, familiesOut = 0, eventsOut = 0, sourcesOut = 0, notesOut = 0;
  std::vector<std::string> leftOut;
  try {
    kscrib::Storage storage(fs);
    storage.SetReadOnly(true);
    // These vectors own the files, while data and indexes hold plain pointers to them. They are
    // declared before db and e and so are destroyed after them. Growth of a vector moves the
    // owners, not the files, so the pointers stay valid.
    std::vector<std::unique_ptr<kscrib::DataFile>> dataFiles;
    std::vector<std::unique_ptr<kscrib::IndexFile>> indexFiles;
    DataFiles data{};
    IndexFiles indexes{};
    for (int i = 0; i < kscrib::kDataFileCount; ++i) {
      const kscrib::DataFileSpec& spec = kscrib::kDataFiles[i];
      data[i] = dataFiles.emplace_back(std::make_unique<kscrib::DataFile>(storage)).get();
      data[i]->Open(dir + spec.name, spec.recLen, platform::Access::kRead);
      if (!storage.StorageOk()) {
        err << prefix << dir << spec.name << " is missing\n";
        return kExitFailed;
      }
    }
    for (int i = 0; i < kscrib::kIndexFileCount; ++i) {
      const kscrib::IndexFileSpec& spec = kscrib::kIndexFiles[i];
      indexes[i] = indexFiles.emplace_back(std::make_unique<kscrib::IndexFile>(storage)).get();
      indexes[i]->Open(dir + spec.name, spec.keyLen, spec.duplicates, platform::Access::kRead);
      if (!storage.StorageOk()) {
        err << prefix << dir << spec.name << " is missing\n";
        return kExitFailed;
      }
    }
    FamilyDatabase db(data, indexes);
    Exporter e(db, fs, dir);
    text = e.Run(researcher);
    // The results are copied out because the exporter and the open files end with the try block.
    personsOut = e.persons;
    familiesOut = e.families;
    eventsOut = e.events;
    sourcesOut = e.sources;
    notesOut = e.notes;
    leftOut = e.leftOut;
  } catch (const kscrib::ProgramEnd& e) {
    err << prefix << "the database cannot be read (" << e.what() << "); run kscrutil verify\n";
    return kExitFailed;
  }
  // With "-" the GEDCOM text itself goes to out, so the summary moves to err to keep the two
  // apart.
  std::ostream& summary = o.gedcomFile == "-" ? err : out;
  if (o.gedcomFile == "-") {
    out << text;
    // Flushing before the test brings out write errors that buffering would still hide.
    out.flush();
    if (!out) {
      err << prefix << "writing to standard output failed\n";
      return kExitFailed;
    }
  } else if (int rc = WriteOutputFile(fs, o.gedcomFile, text); rc != 0) {
    err << prefix << "cannot write " << o.gedcomFile << ": " << platform::DosErrorText(rc) << "\n";
    return kExitFailed;
  }
  summary << "Exported " << dir << " to " << o.gedcomFile << ": " << personsOut << " persons, "
          << familiesOut << " families, " << eventsOut << " events, " << sourcesOut << " sources, "
          << notesOut << " history notes; " << leftOut.size() << " items left out\n";
  for (const std::string& l : leftOut) summary << "  left out: " << l << "\n";
  // Items left out are listed but do not make the export fail.
  return kExitOk;
}

}  // namespace kscrutil
