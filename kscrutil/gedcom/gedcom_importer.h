// The importer's parts, shared by its three files: the driver (gedcom_import.cc: the phases
// of a run, the persons taken and their numbers, the folder steps), the tag table
// (gedcom_import_tags.cc: one mapping function per INDI tag, events, citations, notes) and the
// family linking (gedcom_import_families.cc: partners, children, parents, marriages).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kscrib/notes/history_text.h"
#include "kscrutil/gedcom/gedcom_database.h"
#include "kscrutil/gedcom/gedcom_reader.h"
#include "platform/files.h"

namespace kscrutil::importing {

using kscrib::PersonRecord;

// At most 200 bytes of a value for the log (never inside a UTF-8 character), with "..."
// where it was cut: a line of megabytes stays in the file it came from.
inline std::string Clipped(const std::string& value) {
  constexpr size_t kMaxLogged = 200;
  if (value.size() <= kMaxLogged) return value;
  size_t end = kMaxLogged;
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
  return value.substr(0, end) + "...";
}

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
inline std::string FamilyKey(const GedcomNode& rec) {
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
  int CreateNew(const std::string& p, platform::FileHandle* h) override {
    return inner_.CreateNew(p, h);
  }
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
  int ReplaceNew(const std::string& f, const std::string& t) override {
    return inner_.ReplaceNew(f, t);
  }
  bool FolderNames(const std::string& p, std::vector<std::string>* names) override {
    return inner_.FolderNames(p, names);
  }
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
inline constexpr const char* kOrdinanceTags[kscrib::kOrdinances] = {"SLGC", "BAPL", "ENDL", "SLGS"};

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
        directory_(std::move(directory)) {}

  struct Counts {
    int persons = 0, marriages = 0, parentRecords = 0, links = 0;
    int events = 0, sources = 0, notes = 0;
    std::vector<int> notePersons;  // the persons given history notes
  };

  // The phases below in their order.
  Counts Run(const std::vector<const GedcomNode*>& individuals,
             const std::map<std::string, int>& numbers);

 private:
  // ---- the driver (gedcom_import.cc) ----
  int NumberOf(const std::string& xref) const;  // 0: not among the persons taken
  // The person records, numbered as the map says (numbers left over stay free records);
  // the highest number.
  int MakePersonRecords();
  // Logs the records this database has no place for, and the source records' lines beyond
  // the title.
  void LogOtherRecords();
  // Writes the person records with their events, frees the numbers not taken.
  void StorePersons(int highest, Counts& counts);

  // ---- the family linking (gedcom_import_families.cc) ----
  // The families of the file with their partners and children, what cannot be a partner
  // or a child logged.
  void CollectFamilies();
  // Each person's birth family into the person record, the other families as parent
  // records to come, and the spouse the person record names.
  void LinkParents(const std::vector<const GedcomNode*>& individuals, Counts& counts);
  // A family's sealing to spouse, each partner's.
  void SealFamilies();
  // The marriage records, in the file's order of families.
  void StoreMarriages(Counts& counts);
  void StoreParentRecords(Counts& counts);

  // ---- the tag table (gedcom_import_tags.cc) ----
  // Each INDI through the tag table (kIndividualTags) into its person record.
  void MapIndividuals(const std::vector<const GedcomNode*>& individuals, Counts& counts);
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
  // Writes a note file into the new database's HISTORY folder; a DOS error code.
  int WriteNewHistoryFile(int person, const kscrib::NoteText& text);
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
  bool historyMade_ = false;
  const std::map<std::string, int>* numbers_ = nullptr;  // xref -> person number
  std::map<std::string, Family> families_;               // by FamilyKey
  struct ParentLink {
    int record;
    int father, mother, childNumber;
    std::string tag;
  };
  std::vector<std::pair<int, ParentLink>> parentRecords_;  // (child, parents) to store
};

}  // namespace kscrutil::importing
