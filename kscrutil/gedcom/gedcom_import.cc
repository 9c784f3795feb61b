#include "kscrutil/gedcom/gedcom_import.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "kscrib/persons/location_key.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_database.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_files.h"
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

class Importer {
 public:
  Importer(const GedcomFile& file, FamilyDatabase& db, ImportLog& log, bool fromKscrib)
      : file_(file), db_(db), log_(log), fromKscrib_(fromKscrib) {}

  struct Counts {
    int persons = 0, marriages = 0, parentRecords = 0, links = 0;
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
  // The event's DATE and PLAC; other lines under it are logged.
  void MapEvent(const GedcomNode& n, kscrib::StoredDate& date, std::string& state,
                uint16_t& county, uint16_t& place);
  std::string NoteText(const GedcomNode& n);
  bool IsAncestor(int candidate, int person);

  const GedcomFile& file_;
  FamilyDatabase& db_;
  ImportLog& log_;
  bool fromKscrib_;
  std::map<int, PersonRecord> records_;
  std::set<std::string> mappedOnce_;
};

const Importer::TagEntry Importer::kIndividualTags[] = {
    {"NAME", &Importer::MapName},         {"SEX", &Importer::MapSex},
    {"BIRT", &Importer::MapBirth},        {"DEAT", &Importer::MapDeath},
    {"OCCU", &Importer::MapOccupation},   {"NOTE", &Importer::MapNote},
    {"FAMC", &Importer::MapFamilyLink},   {"FAMS", &Importer::MapFamilyLink},
    {"_SPOU", &Importer::MapFamilyLink},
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
                         "\" (23 characters at most)");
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
                         "\" and place \"" + Cp437ToUtf8(p.place) + "\"");
  }
  state = p.state;
  county = Line(kscrib::kCountyPool, p.county);
  place = Line(kscrib::kLinePool, p.place);
}

void Importer::MapEvent(const GedcomNode& n, kscrib::StoredDate& date, std::string& state,
                        uint16_t& county, uint16_t& place) {
  bool haveDate = false, havePlace = false;
  for (const GedcomNode& c : n.children) {
    if (c.tag == "DATE" && !haveDate) {
      date = Date(c);
      haveDate = true;
    } else if (c.tag == "PLAC" && !havePlace) {
      Place(c, state, county, place);
      havePlace = true;
    } else {
      log_.LeftOut(c, "not kept with the " + n.tag + " event");
    }
  }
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
  for (const GedcomNode& c : n.children) {
    if (c.tag != "GIVN" && c.tag != "SURN" && c.tag != "SPFX" && c.tag != "NPFX" && c.tag != "NSFX")
      log_.LeftOut(c, "not kept with the name");
  }
  r.name = kscrib::ComposeName(surname, given);
  if (surname.size() + given.size() + 1 > kscrib::kMaxNameLength) {
    ++log_.changed;
    log_.Add(n.line, "NAME " + n.value + ": cut to 60 characters");
  }
}

void Importer::MapSex(const GedcomNode& n, PersonRecord& r, int) {
  const std::string v = AsciiUpper(TrimSpaces(n.value));
  if (v == "M") r.sex = kscrib::kSexMale;
  else if (v == "F") r.sex = kscrib::kSexFemale;
  else if (v != "U" && !v.empty()) log_.LeftOut(n, "neither M nor F");
}

void Importer::MapBirth(const GedcomNode& n, PersonRecord& r, int) {
  MapEvent(n, r.birthDate, r.birthState, r.birthCounty, r.birthPlace);
}

void Importer::MapDeath(const GedcomNode& n, PersonRecord& r, int) {
  MapEvent(n, r.deathDate, r.deathState, r.deathCounty, r.deathPlace);
}

void Importer::MapOccupation(const GedcomNode& n, PersonRecord& r, int) {
  std::string text = Text(n, n.value);
  if (text.size() > kMaxPlaceText) {
    ++log_.changed;
    log_.Add(n.line, "OCCU " + n.value + ": cut to 60 characters");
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

void Importer::MapNote(const GedcomNode& n, PersonRecord& r, int) {
  const std::string text = Text(n, NoteText(n));
  if (r.note == 0 && text.find('\n') == std::string::npos && text.size() <= kMaxPlaceText) {
    r.note = Line(kscrib::kLinePool, text);
    return;
  }
  log_.LeftOut(n, "a note longer than one line of 60 characters needs the history notes");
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
    for (const GedcomNode& c : indi->children) {
      const TagEntry* entry = nullptr;
      for (const TagEntry& e : kIndividualTags)
        if (c.tag == e.tag) entry = &e;
      if (!entry) {
        log_.LeftOut(c, "not a record type of this database yet");
        continue;
      }
      const bool repeatable = c.tag == "FAMC" || c.tag == "FAMS" || c.tag == "NOTE";
      if (!seen.insert(c.tag).second && !repeatable) {
        log_.LeftOut(c, "only the first " + c.tag + " is kept");
        continue;
      }
      (this->*(entry->map))(c, r, number);
    }
    records_[number] = r;
    ++counts.persons;
  }

  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "HEAD" && rec.tag != "INDI" && rec.tag != "FAM" && rec.tag != "NOTE")
      log_.LeftOut(rec, "not a record type of this database yet");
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

  for (auto& [number, r] : records_) {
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
    for (const GedcomNode& c : rec.children) {
      if (&c == marr) {
        MapEvent(c, m.date, m.state, m.county, m.place);
      } else if (&c == div) {
        m.kind = kscrib::kDivorceKind;
        for (const GedcomNode& d : c.children) {
          if (d.tag == "DATE" && kscrib::IsEmptyDate(m.secondDate)) m.secondDate = Date(d);
          else log_.LeftOut(d, "not kept with the divorce");
        }
      } else if (c.tag == "NOTE" && m.remark == 0) {
        const std::string text = Text(c, NoteText(c));
        if (text.find('\n') == std::string::npos && text.size() <= kMaxPlaceText)
          m.remark = Line(kscrib::kLinePool, text);
        else log_.LeftOut(c, "a note longer than one line of 60 characters");
      } else if (c.tag != "HUSB" && c.tag != "WIFE" && c.tag != "CHIL") {
        log_.LeftOut(c, "not a record type of this database yet");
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
      Importer importer(file, db, log, fromKscrib);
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
  if (int rc = MoveDatabaseFiles(fs, temp, dir); rc != 0) {
    err << prefix << "moving the new files into " << dir << " failed (DOS error " << rc
        << ")" << (saved.empty() ? "" : "; the old files are in " + saved) << "\n";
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
      << " parent records; " << (all.size() - chosen.size()) << " persons not taken; "
      << log.leftOut << " lines left out and " << log.changed
      << " values changed (see " << kLogFile << ")\n";
  if (!saved.empty()) out << "The files of the old database were copied into " << saved << "\n";
  return 0;
}

}  // namespace kscrutil
