// kscrutil report: one chart of a database, printed by the program's own chart code as the
// output channel writes it to the day's document file (printer control strings emptied), on
// a batch machine: video memory that nobody sees, no keys, the configuration and the
// document file in memory. The database is opened for reading only, with no lock, so the
// command runs beside a KSCRIB that has it open and reads what was last written.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "kscrib/database/database.h"
#include "kscrib/family/family_memory.h"
#include "kscrib/family/location_search.h"
#include "kscrib/family/person_find.h"
#include "kscrib/output/output_channel.h"
#include "kscrib/output/researcher.h"
#include "kscrib/persons/ancestry.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/relationship/lineage.h"
#include "kscrib/relationship/location_list_sort.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/reports/family_group_sheet.h"
#include "kscrib/reports/individual_sheet.h"
#include "kscrib/reports/names_list.h"
#include "kscrib/reports/narrative.h"
#include "kscrib/reports/pedigree_chart.h"
#include "kscrib/reports/report_parts.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/kscrutil.h"
#include "kscrutil/read_only_database.h"
#include "kscrutil/publish/picture_report.h"
#include "platform/batch/batch_machine.h"
#include "platform/batch/memory_files.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/paths.h"

namespace kscrutil {

namespace {

using platform::batch::MemoryFileSystem;

constexpr char kConfigName[] = "KSCRIB.BIN";
constexpr char kDocumentStem[] = "REPORT";

// What a report prints with: the charts' parts (no dialogue), the persons, the records the
// sheets read, the lines and the search texts.
struct ReportRun {
  kscrib::ChartParts chart;
  kscrib::Persons& persons;
  std::ostream& err;
  const std::string& option;  // the kind's own option as given (ReportOptions::kindOption)
  kscrib::SheetRecords& sheets;  // the records the sheets read beside the report source
  kscrib::FamilyLines& lines;           // the text lines and counties, for the place search
  const std::vector<std::string>& texts;  // the names list's search texts
};

// Prints the chart of the persons given to the open channel; false (with the reason on err)
// when it cannot.
using ReportPrinter = bool (*)(ReportRun& run, const std::vector<int>& persons);

struct ReportKind {
  const char* name;
  const char* arguments;
  int persons;  // person numbers it takes; kTexts: search texts instead (the names list)
  ReportPrinter print;
  const char* option = nullptr;  // an option of its own, such as "--extended"
  bool optionTakesValue = false;
};

constexpr int kTexts = -1;

bool PrintAhnentafel(ReportRun& run, const std::vector<int>& p) {
  kscrib::AhnentafelListing(run.chart).Chart(p[0], kscrib::code::kShiftF5);
  return true;
}

bool PrintTafel(ReportRun& run, const std::vector<int>& p) {
  kscrib::AhnentafelListing(run.chart).Chart(p[0], kscrib::code::kAltF5);
  return true;
}

bool PrintDescendants(ReportRun& run, const std::vector<int>& p) {
  kscrib::DescendantListing(run.chart).List(p[0], true);
  return true;
}

bool PrintPedigree(ReportRun& run, const std::vector<int>& p) {
  kscrib::PrintedPedigreeChart(run.chart).Print(p[0]);
  return true;
}

// The family group sheet of the person and the spouse the person record names (none when it
// names no person in use); the extended family report with --extended.
bool PrintFamily(ReportRun& run, const std::vector<int>& p) {
  kscrib::PersonRecord r;
  run.persons.Read(p[0], r);
  const int spouse = run.persons.IsPerson(r.spouse) ? r.spouse : 0;
  kscrib::PrintedFamilySheet(run.chart, run.sheets)
      .PrintSheet(p[0], spouse,
                  run.option.empty() ? kscrib::FamilyReportKind::kGroupSheet
                                     : kscrib::FamilyReportKind::kExtended);
  return true;
}

bool PrintIndividual(ReportRun& run, const std::vector<int>& p) {
  kscrib::IndividualSheet(run.chart, run.sheets).Print(p[0]);
  return true;
}

bool PrintNarrative(ReportRun& run, const std::vector<int>& p) {
  kscrib::NarrativeParagraph(run.chart).Print(p[0], 0, kscrib::NarrativeMode::kPlain);
  return true;
}

// The rows the relationship screen shows below its prompt, one line each.
bool PrintRelationship(ReportRun& run, const std::vector<int>& p) {
  kscrib::PersonFilePedigree pedigree(run.persons.files().persons);
  MemoryFileSystem work;  // a sort that outgrows its buffers spills into memory
  kscrib::RecordSort sort(work);
  const kscrib::LineageResult result = kscrib::CompareLineages(pedigree, sort, p[0], p[1]);
  kscrib::OutputChannel& out = run.chart.channel;
  switch (result.outcome) {
    case kscrib::LineageOutcome::kFound: {
      const kscrib::RelationshipLines lines =
          kscrib::NameRelationships(result.entries, pedigree.Links(p[0]), pedigree.Links(p[1]));
      for (const kscrib::RelationshipResultRow& row : kscrib::RelationshipResultRows(
               lines, p[0], p[1], [&](int n) { return run.persons.NameOf(n); },
               run.chart.names())) {
        out.WriteLine(row.text);
      }
      return true;
    }
    case kscrib::LineageOutcome::kNoRelationship:
    case kscrib::LineageOutcome::kCancelled:
      out.WriteLine(kscrib::kNoBloodRelationship);
      return true;
    case kscrib::LineageOutcome::kSortFailed:
      break;
  }
  run.err << "kscrutil: report: the lineage comparison could not sort its records (code "
          << result.sortCode << ")\n";
  return false;
}

// The names list's scans, by the word of its --order option; the texts each takes.
enum class NamesScan { kNumber, kSurname, kGivenName, kLocation };
struct NamesOrder {
  const char* word;
  NamesScan scan;
  int fewest, most;  // search texts
  const char* texts;
};
const NamesOrder kNamesOrders[] = {
    {"number", NamesScan::kNumber, 0, 0, ""},
    {"surname", NamesScan::kSurname, 0, 2, " [SURNAME [GIVEN]]"},
    {"given", NamesScan::kGivenName, 1, 1, " TEXT"},
    {"location", NamesScan::kLocation, 1, 2, " STATE [COUNTY]"},
};

// The order of the word; by number when none is given, nullptr for an unknown word.
const NamesOrder* FindNamesOrder(const std::string& word) {
  if (word.empty()) return &kNamesOrders[0];
  for (const NamesOrder& o : kNamesOrders) {
    if (word == o.word) return &o;
  }
  return nullptr;
}

// True when the names list's order and texts are ones it takes.
bool NamesArgumentsFit(const ReportOptions& o) {
  const NamesOrder* order = FindNamesOrder(o.kindOption);
  const int texts = static_cast<int>(o.texts.size());
  return order != nullptr && o.persons.empty() && texts >= order->fewest && texts <= order->most;
}

std::string NamesUsage() {
  std::string usage = "names";
  for (const NamesOrder& o : kNamesOrders) {
    usage += std::string(&o == kNamesOrders ? " [--order " : " | --order ") + o.word + o.texts;
  }
  return usage + "]";
}

// What a names list scans from the persons of the database: the same NamesList the F2 and
// Shift-F2 keys run, in print mode, over result lists of its own.
class BatchNamesBrowse : public kscrib::NamesListBrowse {
 public:
  BatchNamesBrowse(kscrib::Persons& persons, kscrib::FamilyLines& lines)
      : persons_(persons),
        givenNames_(persons, scratch_),
        locations_(persons, lines, scratch_, kscrib::LocationListSort(work_)) {}
  kscrib::SearchList& GivenNames() override { return givenNames_.list(); }
  kscrib::SearchList& Locations() override { return locations_.list(); }
  kscrib::KeyIndex& NameIndex() override { return persons_.files().names; }
  int Browsed() override { return 0; }  // no person is on a screen
  void KeepInLine(int) override {}

  // The given-name search and the place search as the Find dialogue starts them, run to
  // their end as the idle work would; false when they find nobody.
  bool SearchGivenNames(const std::string& text) {
    if (givenNames_.StartSearch(text, nullptr).person == 0) return false;
    for (int slices = 0; givenNames_.Active() && slices < kSlices; ++slices) {
      if (givenNames_.GivenNameScanStep(nullptr)) break;
    }
    return true;
  }
  bool SearchPlace(const std::string& state, const std::string& county) {
    if (locations_.PlaceSearch(state, county) == 0) return false;
    for (int slices = 0; locations_.Active() && slices < kSlices; ++slices) {
      if (locations_.LocationSearchStep(nullptr)) break;
    }
    if (locations_.NeedsSort()) locations_.SortLocationList(1);
    return true;
  }

 private:
  // A step runs until a key is pressed or the search is done: one is enough, a few bound it.
  static constexpr int kSlices = 4;
  kscrib::Persons& persons_;
  kscrib::MemorySearchScratch scratch_;
  MemoryFileSystem work_;  // a sort that outgrows its buffers spills into memory
  kscrib::GivenNameSearch givenNames_;
  kscrib::LocationSearch locations_;
};

// The printed names list (Shift-F2) of one scan: it runs to the scan's first pause, where it
// ends as Esc would end it, and ends as leaving the names list does.
bool PrintNames(ReportRun& run, const std::vector<int>&) {
  const NamesScan scan = FindNamesOrder(run.option)->scan;
  const std::vector<std::string>& t = run.texts;
  const std::string second = t.size() > 1 ? t[1] : std::string();
  BatchNamesBrowse browse(run.persons, run.lines);
  if (scan == NamesScan::kGivenName && !browse.SearchGivenNames(t[0])) {
    run.err << "kscrutil: report: no person's given names hold " << t[0] << "\n";
    return false;
  }
  if (scan == NamesScan::kLocation && !browse.SearchPlace(t[0], second)) {
    run.err << "kscrutil: report: no person has an event in " << t[0]
            << (second.empty() ? "" : ", " + second) << "\n";
    return false;
  }
  if (!run.chart.source.IsRecord(1)) {
    run.err << "kscrutil: report: the database holds no person\n";
    return false;
  }
  kscrib::NamesListing list(run.chart, browse);
  list.Begin(true);
  switch (scan) {
    case NamesScan::kNumber:
      list.ScanByNumber(1);
      break;
    case NamesScan::kSurname:
      list.ScanByName(t.empty() ? std::string() : t[0], second);
      break;
    case NamesScan::kGivenName:
      list.ScanList(browse.GivenNames(), 1);
      break;
    case NamesScan::kLocation:
      list.ScanList(browse.Locations(), 1);
      break;
  }
  list.End();
  return true;
}

// The fan chart is a picture only: Report refuses it without --format svg.
bool PrintFan(ReportRun&, const std::vector<int>&) { return false; }

// The reports, one entry each.
const ReportKind kReportKinds[] = {
    {"ahnentafel", "PERSON", 1, PrintAhnentafel},
    {"tafel", "PERSON", 1, PrintTafel},
    {"descendants", "PERSON", 1, PrintDescendants},
    {"pedigree", "PERSON", 1, PrintPedigree},
    {"family", "PERSON", 1, PrintFamily, "--extended"},
    {"individual", "PERSON", 1, PrintIndividual},
    {"narrative", "PERSON", 1, PrintNarrative},
    {"relationship", "PERSON PERSON", 2, PrintRelationship},
    {"fan", "PERSON", 1, PrintFan},
    {"names", "[--order number|surname|given|location] [TEXT...]", kTexts, PrintNames, "--order",
     true},
};

const ReportKind* FindKind(const std::string& name) {
  for (const ReportKind& k : kReportKinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// A person number as typed: digits only (a number too large for any file stays too large).
bool ParsePerson(const std::string& text, int* number) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  *number = std::stoi(text);
  return true;
}

// The text as the user reads it: code page 437 bytes as UTF-8, the control codes (line ends,
// form feeds) as they are. The lower half is ASCII in both and is copied a run at a time.
std::string ToUtf8(const std::string& cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 8);
  size_t run = 0;  // the first byte not yet copied
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<uint8_t>(cp437[i]);
    if (b < 0x80) continue;
    out.append(cp437, run, i - run);
    platform::AppendUtf8(out, platform::kCp437ToUnicode[b]);
    run = i + 1;
  }
  out.append(cp437, run);
  return out;
}

// The verify report of the data directory, on err.
int Damaged(const std::string& dir, platform::FileSystem& fs, std::ostream& err) {
  err << "kscrutil: report: the database in " << dir << " cannot be read as it stands:\n";
  std::ostringstream ignored;
  Verify(dir, fs, err, ignored);
  return kExitFailed;
}

// The identity of an existing file or directory (links followed): its device and inode.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};
std::optional<FileId> IdOf(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// True when an entry of directory dir for which named(name) holds is the file id.
template <typename Named>
bool DirectoryHolds(const std::string& dir, const FileId& id, Named named) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (const dirent* e = ::readdir(d)) {
    struct stat st{};
    if (named(e->d_name) && ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 &&
        FileId{st.st_dev, st.st_ino} == id) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// True when path names a file of the database (a history note included) or the
// configuration: one of their names in
// any spelling (the file layer finds existing files regardless of case) in the data or the
// start directory, or an existing file that is one of them under another name (a link). The
// output must never replace one.
bool IsProgramFile(const std::string& path, const std::string& dataDir,
                   const std::string& startDir) {
  namespace fs = std::filesystem;
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  std::vector<std::string> names = {"KSCRIB.BIN", "KSCRIB.SCR", "BACK.PRN", "BACK.CUR"};
  for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) names.push_back(upper(spec.name));
  for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) names.push_back(upper(spec.name));
  auto ours = [&](const std::string& filename) {
    return std::find(names.begin(), names.end(), upper(filename)) != names.end();
  };
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  // Each file is looked at once: the output's identity against the directories' and each
  // file of ours that the directories hold.
  const std::optional<FileId> target = IdOf(path);
  const std::optional<FileId> parentId = IdOf(parent.string());
  auto sameDir = [&](const std::string& dir) {
    if (!parentId) return false;
    const std::optional<FileId> id = IdOf(dir);
    return id && *id == *parentId;
  };
  const bool namedOurs = ours(fs::path(path).filename().string());
  if (upper(fs::path(path).extension().string()) == ".KSN" &&
      sameDir(dataDir + kscrib::kHistoryDir)) {
    return true;  // a history note
  }
  for (const std::string& dir : {dataDir, startDir}) {
    if (namedOurs && sameDir(dir)) return true;
    if (target && DirectoryHolds(dir, *target, ours)) return true;
  }
  return false;
}

namespace {

int WriteOutput(const ReportOptions& o, const std::string& text, platform::FileSystem& fs,
                std::ostream& out, std::ostream& err) {
  if (o.outputFile.empty()) {
    out << text;
    out.flush();
    return out ? kExitOk : kExitFailed;
  }
  // An existing file is written over in place and then cut to the text's length: emptying
  // it first would free its blocks only to take them again, and on a file system that
  // discards freed blocks that is a wait for the disk at every run. A failed write leaves it
  // empty, as a failed write into an emptied file does. Only a regular file: a pipe or a
  // device is opened as it always was.
  struct stat st{};
  const bool inPlace = ::stat(o.outputFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  platform::FileHandle h = platform::kNoHandle;
  int rc = inPlace ? fs.Open(o.outputFile, platform::Access::kWrite, &h)
                   : fs.Create(o.outputFile, &h);
  if (rc == platform::dos::kOk) {
    rc = fs.Write(h, text.data(), text.size());
    if (inPlace) {
      const auto length = static_cast<int64_t>(text.size());
      int64_t size = 0;
      if (rc == platform::dos::kOk) rc = fs.Size(h, &size);
      if (rc == platform::dos::kOk && size > length) rc = fs.Truncate(h, length);
      if (rc != platform::dos::kOk) static_cast<void>(fs.Truncate(h, 0));
    }
    const int closed = fs.Close(h);
    if (rc == platform::dos::kOk) rc = closed;
  }
  if (rc != platform::dos::kOk) {
    err << "kscrutil: report: cannot write " << o.outputFile << ": " << platform::DosErrorText(rc)
        << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

std::string ReportUsage() {
  std::string kinds;
  for (const ReportKind& k : kReportKinds) {
    kinds += std::string(kinds.empty() ? "" : ", ") + k.name + " " + k.arguments;
  }
  return kinds;
}

int Report(const ReportOptions& o, platform::FileSystem& fs, platform::Clock& clock,
           std::ostream& out, std::ostream& err) {
  const ReportKind* kind = FindKind(o.kind);
  if (kind != nullptr && kind->persons == kTexts && !NamesArgumentsFit(o)) {
    err << "kscrutil: report: the names list takes " << NamesUsage() << "\n";
    return kUsageError;
  }
  if (kind == nullptr ||
      (kind->persons != kTexts && static_cast<int>(o.persons.size()) != kind->persons)) {
    err << "kscrutil: report: the kinds are " << ReportUsage() << "\n";
    return kUsageError;
  }
  const bool picture = o.format == "svg";
  if (!o.format.empty() && o.format != "text" && !picture) {
    err << "kscrutil: report: the formats are text and svg\n";
    return kUsageError;
  }
  if (o.kind == "fan" && !picture) {
    err << "kscrutil: report: the fan chart is a picture: add --format svg\n";
    return kUsageError;
  }
  if (picture && !HasPicture(o.kind)) {
    err << "kscrutil: report: the pictures are of pedigree, descendants, fan and relationship\n";
    return kUsageError;
  }
  if (o.generations != 0 && (!picture || o.kind == "relationship")) {
    err << "kscrutil: report: --generations is for the pictures of pedigree, descendants and "
           "fan\n";
    return kUsageError;
  }
  if (o.generations != 0 && (o.generations < (o.kind == "descendants" ? 1 : 2) ||
                             o.generations > MostGenerations(o.kind))) {
    err << "kscrutil: report: " << o.kind << " takes " << (o.kind == "descendants" ? 1 : 2)
        << " to " << MostGenerations(o.kind) << " generations\n";
    return kUsageError;
  }

  // The configuration of the start directory, or the defaults, kept in memory: loading it
  // writes record 0 back, which must not reach the user's file.
  MemoryFileSystem memory;
  const std::string startDir = o.startDir.empty() ? "." : o.startDir;
  if (!fs.DirExists(startDir)) {
    err << "kscrutil: report: " << startDir << " is not a directory\n";
    return kExitFailed;
  }
  const std::string config = platform::WithSlash(startDir) + kConfigName;
  std::string bytes;
  if (fs.FileExists(config)) {
    if (fs.ReadWhole(config, &bytes) != platform::dos::kOk) {
      err << "kscrutil: report: cannot read " << config << "\n";
      return kExitFailed;
    }
  } else {
    const std::vector<uint8_t> image = kscrib::NewConfigurationImage(
        kscrib::DefaultColours(), kscrib::DefaultControlStrings(true));
    bytes.assign(image.begin(), image.end());
  }
  memory.Put(kConfigName, bytes);
  kscrib::Settings settings(memory, kConfigName);
  if (settings.Load().status != kscrib::LoadOutcome::kOk) {
    err << "kscrutil: report: " << config
        << " is damaged; kscrutil install --force writes a new one\n";
    return kExitFailed;
  }
  std::string dataDir = o.dataDir;
  if (dataDir.empty()) {
    // KSCRIB runs in its start directory: a directory saved there is relative to it.
    const std::string& saved = settings.dataDirectory();
    const bool absolute = !saved.empty() && (saved[0] == '/' || saved[0] == '\\' ||
                                             (saved.size() > 1 && saved[1] == ':'));
    dataDir = saved.empty() ? "." : absolute ? saved : platform::WithSlash(startDir) + saved;
  }
  if (!fs.DirExists(dataDir)) {
    err << "kscrutil: report: " << dataDir << " is not a directory\n";
    return kExitFailed;
  }
  dataDir = platform::WithSlash(dataDir);
  if (!o.outputFile.empty() && IsProgramFile(o.outputFile, dataDir, startDir)) {
    err << "kscrutil: report: " << o.outputFile
        << " is a file of the database or of the start directory; choose another\n";
    return kExitFailed;
  }
  if (!FinishStoppedSwitch(fs, dataDir, "report", err)) return kExitFailed;
  if (!fs.FileExists(dataDir + kscrib::kDataFiles[kscrib::kPersons].name)) {
    err << "kscrutil: report: there is no database in " << dataDir << " (no "
        << kscrib::kDataFiles[kscrib::kPersons].name << ")\n";
    return kExitFailed;
  }

  platform::batch::BatchMachine batch(memory, clock);
  kscrib::Screen screen(batch.machine());
  screen.SetColours(settings.colours().data() + 1);
  const kscrib::Options& options = settings.options();
  screen.names().capitalsOnScreen = options.capitalsOnScreen;
  screen.names().capitalsOnPrinter = options.capitalsOnPrinter;
  screen.names().surnameFirst = options.surnamesFirst;
  screen.names().idNumbersSuppressed = options.idNumbersSuppressed;
  kscrib::DateSettings dates;
  dates.displayFormat = options.dateFormat;
  dates.numericSeparator = options.dateSeparator;
  dates.alertYear = options.alertYear;
  const platform::DateTime now = clock.Now();
  dates.clockYear = now.year;
  dates.today = kscrib::CalendarDay{now.year, now.month, now.day};

  kscrib::KeyReader keys(screen);  // the output channel's (its printer waits, never taken here)
  kscrib::FileOpener opener(memory);
  kscrib::OutputChannel channel(keys, settings, opener);
  channel.SetPlace("", kDocumentStem);
  const kscrib::ResearcherLine researcher =
      kscrib::ResearcherLine::FromRecord(settings.researcher());

  try {
    ReadOnlyDatabase db(fs);
    if (!db.Open(dataDir)) return Damaged(dataDir, fs, err);
    kscrib::FileOpener notes(fs);  // the history notes are read where the database is
    ReadOnlyView view(db, notes, dataDir);
    kscrib::Database& database = view.database();
    kscrib::ReportSource& source = database.source();
    for (int person : o.persons) {
      kscrib::PersonRecord r;
      if (!source.Read(person, r)) {
        err << "kscrutil: report: there is no person #" << person << " in " << dataDir << "\n";
        return kExitFailed;
      }
      if (r.status != 0) {
        err << "kscrutil: report: person #" << person << " is deleted\n";
        return kExitFailed;
      }
    }
    if (picture) {
      PersonTexts texts(source, dates, now.year, true);
      MemoryFileSystem work;  // a sort that outgrows its buffers spills into memory
      kscrib::RecordSort sort(work);
      std::string svg;
      if (!MakePicture(o.kind, o.persons, o.generations, texts, sort, &svg, err)) {
        return kExitFailed;
      }
      return WriteOutput(o, svg, fs, out, err);
    }
    ReportRun run{{channel, researcher, settings, dates, source, screen.names()},
                  database.persons(),
                  err,
                  o.kindOption,
                  view.sheets(),
                  database.lines(),
                  o.texts};
    if (!channel.OpenFor(kscrib::destination::kDocumentFile)) {
      err << "kscrutil: report: the output cannot be opened\n";
      return kExitFailed;
    }
    const bool printed = kind->print(run, o.persons);
    channel.Close();
    if (!printed) return kExitFailed;
  } catch (const platform::batch::KeyWaitInBatch&) {
    err << "kscrutil: report: the report stopped to wait for a key, which a command cannot "
           "give; nothing was written\n";
    return kExitFailed;
  } catch (const kscrib::RunTimeError&) {
    return Damaged(dataDir, fs, err);
  } catch (const kscrib::FatalIoError&) {
    return Damaged(dataDir, fs, err);
  }
  const std::string& document = memory.Contents(std::string(kDocumentStem) + ".DOC");
  if (document.empty() && kind->persons == kTexts) {
    // Only a scan by name can list nobody: no name begins with the text, or the name index
    // holds no person at all.
    if (o.texts.empty()) {
      err << "kscrutil: report: Person.IXN names no person\n";
    } else {
      err << "kscrutil: report: no person's name begins with " << o.texts[0]
          << (o.texts.size() > 1 ? "," + o.texts[1] : std::string()) << "\n";
    }
    return kExitFailed;
  }
  return WriteOutput(o, o.cp437 ? document : ToUtf8(document), fs, out, err);
}

int ReportCommand(const std::vector<std::string>& args, platform::FileSystem& fs,
                  platform::Clock& clock, std::ostream& out, std::ostream& err) {
  // An option with a value, of the command or of a kind: its value is no kind.
  auto globalValue = [](const std::string& a) {
    if (a == "--data" || a == "--start" || a == "-o" || a == "--format" || a == "--generations") {
      return true;
    }
    return std::any_of(std::begin(kReportKinds), std::end(kReportKinds), [&](const ReportKind& k) {
      return k.option != nullptr && k.optionTakesValue && a == k.option;
    });
  };
  // The kind first, so that its own option is known: the first word that is not an option
  // or the value of one.
  const ReportKind* kind = nullptr;
  for (size_t i = 0; i < args.size() && kind == nullptr; ++i) {
    if (globalValue(args[i])) {
      ++i;
    } else if (args[i].empty() || args[i][0] != '-') {
      kind = FindKind(args[i]);
      if (kind == nullptr) {
        err << "kscrutil: report: unknown kind " << args[i] << "; the kinds are "
            << ReportUsage() << "\n";
        return kUsageError;
      }
    }
  }
  ReportOptions o;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool own = kind != nullptr && kind->option != nullptr && a == kind->option;
    std::string generations;
    std::string* value = a == "--data"    ? &o.dataDir
                         : a == "--start" ? &o.startDir
                         : a == "-o"      ? &o.outputFile
                         : a == "--format" ? &o.format
                         : a == "--generations" ? &generations
                         : own && kind->optionTakesValue ? &o.kindOption
                                                         : nullptr;
    if (value != nullptr) {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        err << "kscrutil: report: " << a << " needs a value\n";
        return kUsageError;
      }
      *value = args[++i];
      if (value == &generations && !ParsePerson(generations, &o.generations)) {
        err << "kscrutil: report: --generations takes a number\n";
        return kUsageError;
      }
    } else if (own) {
      o.kindOption = "on";
    } else if (a == "--cp437") {
      o.cp437 = true;
    } else if (a.size() > 1 && a[0] == '-') {
      err << "kscrutil: report: unknown option " << a << "\n";
      return kUsageError;
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    err << "kscrutil: report needs a kind: " << ReportUsage() << "\n";
    return kUsageError;
  }
  o.kind = words[0];
  if (kind->persons == kTexts) {
    o.texts.assign(words.begin() + 1, words.end());
    return Report(o, fs, clock, out, err);
  }
  if (static_cast<int>(words.size()) - 1 != kind->persons) {
    err << "kscrutil: report " << kind->name << " takes " << kind->arguments << "\n";
    return kUsageError;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    int number = 0;
    if (!ParsePerson(words[i], &number)) {
      err << "kscrutil: report: " << words[i] << " is not a person number\n";
      return kUsageError;
    }
    o.persons.push_back(number);
  }
  return Report(o, fs, clock, out, err);
}

}  // namespace kscrutil
