/*
 * Builds a new database from a GEDCOM file in a temporary folder, then moves it into the data
 * directory. ImportGedcomFile reads the file twice, first for the links between records, then for
 * trees of the records wanted; in between it decides which persons to take. Importer::Run turns
 * the trees into records in a fixed order of stages that share the xref-to-number map, the person
 * records in records_ and the notes in events_. The old files are copied after the build has
 * succeeded and before the switch, and the log is written last, once the new database is in place.
 */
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
#include "kscrutil/exit_status.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_database.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_files.h"
#include "kscrutil/gedcom/gedcom_importer.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/gedcom/gedcom_reader.h"
#include "kscrutil/gedcom/import_switch.h"
#include "platform/dos_error.h"

namespace kscrutil {

namespace importing {

// Zero stands for an xref outside the map, which cannot clash with a person because numbers start
// at 1. Run must have set numbers_ first.
int Importer::NumberOf(const std::string& xref) const {
  auto it = numbers_->find(xref);
  return it == numbers_->end() ? 0 : it->second;
}

// Records are added for the gaps too, because Add hands out the number and the map fixes which
// number each person needs. With persons 2 and 5 the highest is 5, so five records are added, and
// StorePersons later deletes 1, 3 and 4.
int Importer::MakePersonRecords() {
  // The person records, numbered as the map says; numbers left over stay free records.
  int highest = 0;
  for (auto& [xref, n] : *numbers_) highest = std::max(highest, n);
  for (int n = 1; n <= highest; ++n) {
    kscrib::AddResult added = db_.persons.Add();
    // In a new, empty database the additions come back as 1, 2, 3 and so on; any other number
    // would put persons under wrong numbers, so the import stops.
    if (added.number != n) throw kscrib::RunTimeError(kscrib::kDamagedFile);
  }

  return highest;
}

void Importer::LogOtherRecords() {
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

}

void Importer::StorePersons(int highest, Counts& counts) {
  for (auto& [number, r] : records_) {
    StoreEvents(number, r, counts);
    // Each of these five fields adds one when it is not zero: a christening and a burial alone add
    // 2.
    counts.events += (r.christening != 0) + (r.burial != 0) + (r.immigration != 0) +
                     (r.will != 0) + (r.ordinances != 0);
    db_.persons.Write(number, r);
    // The old side of the reindexing is an empty IndexedFields, since the person is new to this
    // database and has no earlier keys to take out.
    db_.parents.ReindexPerson(number, kscrib::IndexedFields{}, r);
    db_.persons.SetLocationBit(kscrib::LocationKey(r.birthState, r.birthCounty), number,
                               kscrib::location_bit::kBirth);
    db_.persons.SetLocationBit(kscrib::LocationKey(r.deathState, r.deathCounty), number,
                               kscrib::location_bit::kDeath);
  }
  for (int n = highest; n >= 1; --n)
    if (!records_.count(n)) db_.personFiles.personsFile.Delete(n);

}

void Importer::StoreNotes(Counts& counts) {
  for (auto& [person, e] : events_) {
    if (e.notes.empty()) continue;
    auto rit = records_.find(person);
    if (rit == records_.end()) continue;
    kscrib::NoteText text;
    text.StartLoad();
    // Every line is wrapped at 80 columns, the last one too: a last line of exactly 80
    // characters kept whole would come back wrapped from the next import.
    for (const std::string& line : e.notes) text.AppendFileLine(line, false);
    text.FinishLoad();
    if (text.Empty()) continue;
    // The file is written before the flag is set, so a kHistoryNote flag stored here has a note
    // file behind it.
    if (int rc = WriteNewHistoryFile(person, text); rc != 0) throw kscrib::RunTimeError(rc);
    ++counts.notes;
    counts.notePersons.push_back(person);
    PersonRecord& r = rit->second;
    r.flags |= kscrib::person_flag::kHistoryNote;
    // Writes the whole record again from records_, so a change made directly in the database since
    // StorePersons, and not in records_, would be lost.
    db_.persons.Write(person, r);
  }
}

int Importer::WriteNewHistoryFile(int person, const kscrib::NoteText& text) {
  // The folder is the import's own and new: each file is created as spelled, with no look
  // through the folder for another spelling (which made a note cost as much as the notes
  // before it).
  const std::string dir = directory_ + kscrib::kHistoryDir;
  if (!historyMade_) {
    if (int rc = noteFiles_.MakeDir(dir); rc != 0 && !noteFiles_.DirExists(dir)) return rc;
    historyMade_ = true;
  }
  std::string bytes;
  for (const std::string& line : text.Lines()) bytes += kscrib::NoteText::FileForm(line) + "\r\n";
  platform::FileHandle h = platform::kNoHandle;
  int rc = noteFiles_.CreateNew(kscrib::HistoryFileName(directory_, person), &h);
  if (rc != 0) return rc;
  rc = noteFiles_.Write(h, bytes.data(), bytes.size());
  const int closed = noteFiles_.Close(h);
  // A write error takes precedence over a close error, and the file is closed in either case.
  return rc != 0 ? rc : closed;
}

Importer::Counts Importer::Run(const std::vector<const GedcomNode*>& individuals,
                               const std::map<std::string, int>& numbers) {
  Counts counts;
  numbers_ = &numbers;
  // The stages depend on one another: records must exist before StorePersons can write them, and
  // StoreNotes comes after it because it writes the same records a second time.
  const int highest = MakePersonRecords();
  MapIndividuals(individuals, counts);
  LogOtherRecords();
  CollectFamilies();
  LinkParents(individuals, counts);
  SealFamilies();
  StorePersons(highest, counts);
  StoreMarriages(counts);
  StoreParentRecords(counts);
  current_ = 0;
  StoreNotes(counts);
  return counts;
}

}  // namespace importing

namespace {

using importing::ImportLog;
using importing::Importer;

// The name is fixed, so what an interrupted import left behind is found and cleared by the next
// one.
constexpr const char* kTempFolder = "GEDCOM-IMPORT.TMP";
constexpr const char* kLogFile = "IMPORT.LOG";

// The 500 persons nearest to one (breadth first over parents, children and spouses), as
// ids of the file's links.
std::vector<int> Nearest(const GedcomLinks& links, int start, size_t max) {
  using L = GedcomLinks;
  // Persons come out in order of distance, start first, and the cut at max drops the farthest.
  // start must be a valid id, as it indexes seen.
  std::vector<int> out;
  std::vector<bool> seen(links.kinds.size());
  seen[static_cast<size_t>(start)] = true;
  std::deque<int> todo{start};
  while (!todo.empty() && out.size() < max) {
    const int p = todo.front();
    todo.pop_front();
    out.push_back(p);
    // From a child, a FAMC link leads to the family's HUSB and WIFE but not to its other children;
    // from a parent, a FAMS link leads to the spouse and the CHIL entries. A brother or sister is
    // therefore two steps away, reached through a parent.
    for (const L::Link& link : links.LinksOf(p)) {
      if (link.tag != L::kFamc && link.tag != L::kFams) continue;
      if (links.kinds[static_cast<size_t>(link.target)] != L::kFamily) continue;
      for (const L::Link& m : links.LinksOf(link.target)) {
        const bool parent = m.tag == L::kHusb || m.tag == L::kWife;
        if (!(parent || (m.tag == L::kChil && link.tag == L::kFams))) continue;
        const size_t q = static_cast<size_t>(m.target);
        if (links.kinds[q] == L::kPerson && !seen[q]) {
          // Marked on entering the queue, not on leaving it, so a person reachable by two paths is
          // queued once.
          seen[q] = true;
          todo.push_back(m.target);
        }
      }
    }
  }
  return out;
}

// The records the second pass reads into trees: the persons taken, the families they are
// in, and the records those point at (sources, notes, ...).
std::vector<bool> KeptRecords(const GedcomLinks& links, const std::vector<bool>& persons) {
  using L = GedcomLinks;
  std::vector<bool> keep = persons;
  // Persons are excepted, so a kept family does not bring back a member who was not taken.
  auto pointedAt = [&](int id) {
    for (const L::Link& l : links.LinksOf(id))
      if (links.kinds[static_cast<size_t>(l.target)] != L::kPerson)
        keep[static_cast<size_t>(l.target)] = true;
  };
  for (size_t id = 0; id < links.kinds.size(); ++id) {
    if (links.kinds[id] != L::kFamily) continue;
    // One taken member is enough to keep a family, even when that person's own record does not
    // point to it.
    for (const L::Link& l : links.LinksOf(static_cast<int>(id)))
      if (persons[static_cast<size_t>(l.target)]) keep[id] = true;
  }
  for (size_t id = 0; id < links.kinds.size(); ++id)
    if (persons[id]) pointedAt(static_cast<int>(id));
  // Comes last because the loops above settle which families are kept. What a kept source or note
  // points at is not followed further.
  for (size_t id = 0; id < links.kinds.size(); ++id)
    if (keep[id] && links.kinds[id] == L::kFamily) pointedAt(static_cast<int>(id));
  return keep;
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
    // At least one digit and at most four: @I1@ has 4 characters and @I9999@ has 7. The limit
    // keeps n below 10000, so the sum cannot overflow.
    bool digits = x.size() > 3 && x[1] == 'I' && x.size() <= 7;
    // Stops before the last character, the closing @. For @I12@ n goes 0, 1, 12.
    for (size_t i = 2; digits && i + 1 < x.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(x[i]))) digits = false;
      else n = n * 10 + (x[i] - '0');
    }
    // A leading zero is refused because @I01@ and @I1@ would mean the same number, and used
    // catches a number seen before.
    if (!digits || x[2] == '0' || n < 1 || n > kscrib::kMaxPersons || !used.insert(n).second) {
      own = false;
      break;
    }
    numbers[x] = n;
  }
  if (own) return numbers;
  // One xref that does not fit drops the numbers gathered so far, so own and assigned numbers are
  // never mixed.
  numbers.clear();
  int n = 0;
  for (const GedcomNode* p : persons) numbers[p->xref] = ++n;
  return numbers;
}

}  // namespace

int ImportGedcomFile(const ImportOptions& o, platform::FileSystem& fs, platform::Clock& clock,
                     std::ostream& out, std::ostream& err) {
  const std::string prefix = "kscrutil: import: ";
  // The file is read twice, a block at a time, never held whole.
  int readError = 0;
  // A read error is passed to the reader as 0 bytes, the same as the end of the file. The parse
  // result alone can therefore not show it, and callers must test readError first.
  auto readFile = [&](const GedcomReadOptions& options) {
    platform::FileHandle h = platform::kNoHandle;
    GedcomReadResult result;
    if ((readError = fs.Open(o.gedcomFile, platform::Access::kRead, &h)) != 0) return result;
    result = ReadGedcom(
        [&](char* buffer, size_t size) {
          size_t got = 0;
          if (readError == 0) readError = fs.Read(h, buffer, size, &got);
          return readError == 0 ? got : 0;
        },
        options);
    fs.Close(h);
    return result;
  };
  // The first pass keeps no record, only the links between them; the second reads into
  // trees only the records the persons taken need.
  GedcomLinks links;
  GedcomReadOptions linking;
  linking.keepRecord = [](std::string_view, std::string_view) { return false; };
  linking.links = &links;
  if (GedcomReadResult first = readFile(linking); readError != 0 || !first.ok) {
    if (readError != 0)
      err << prefix << "cannot read " << o.gedcomFile << ": " << platform::DosErrorText(readError) << "\n";
    else
      err << prefix << o.gedcomFile << ": " << DescribeProblem(first.error)
          << "\nNothing was written.\n";
    return kExitFailed;
  }
  if (links.persons.empty()) {
    err << prefix << o.gedcomFile << " holds no persons (INDI records)\nNothing was written.\n";
    return kExitFailed;
  }
  std::vector<bool> taken(links.kinds.size(), true);
  bool allTaken = true;
  if (!o.around.empty()) {
    // The xref with or without its @ signs: I1 and @I1@ name the same person.
    const std::string around =
        o.around.front() == '@' ? o.around : "@" + o.around + "@";
    const int start = links.IdOf(around);
    if (start < 0 || links.kinds[static_cast<size_t>(start)] != GedcomLinks::kPerson) {
      err << prefix << o.around << " is not a person (INDI) of " << o.gedcomFile
          << "\nNothing was written.\n";
      return kExitFailed;
    }
    std::fill(taken.begin(), taken.end(), false);
    for (int id : Nearest(links, start, kscrib::kMaxPersons)) taken[static_cast<size_t>(id)] = true;
    allTaken = false;
  } else if (links.persons.size() > static_cast<size_t>(kscrib::kMaxPersons)) {
    err << prefix << o.gedcomFile << " holds " << links.persons.size()
        << " persons; a database holds at most " << kscrib::kMaxPersons
        << ".\nGive --around XREF to import the " << kscrib::kMaxPersons
        << " persons nearest to one person by family links.\nNothing was written.\n";
    return kExitFailed;
  }
  // With everything taken, the vector is already true for all ids and no walk over the links is
  // needed.
  const std::vector<bool> kept = allTaken ? taken : KeptRecords(links, taken);
  GedcomReadOptions reading;
  // Kept records may still point to ones left out of this pass, such as a child who was not taken
  // in a kept family.
  reading.pointersChecked = true;
  if (!allTaken) {
    reading.keepRecord = [&](std::string_view, std::string_view xref) {
      const int id = xref.empty() ? -1 : links.IdOf(xref);
      return id >= 0 && kept[static_cast<size_t>(id)];
    };
  }
  GedcomReadResult read = readFile(reading);
  if (readError != 0 || !read.ok) {
    if (readError != 0)
      err << prefix << "cannot read " << o.gedcomFile << ": " << platform::DosErrorText(readError) << "\n";
    else
      err << prefix << o.gedcomFile << ": " << DescribeProblem(read.error)
          << "\nNothing was written.\n";
    return kExitFailed;
  }
  // chosen holds pointers to nodes inside read, so its records must not move until importer.Run is
  // done.
  const GedcomFile& file = read.file;
  ImportLog log;
  log.Add(0, "Import of " + o.gedcomFile + " (" + std::string(CharsetName(file.charset)) + ")");
  for (const GedcomProblem& w : file.warnings) log.Add(w.line, w.message);
  for (int line : links.unnamedPersons) {
    // A node with just a line and a tag is made up here because the log takes a node, and the
    // links give only line numbers for these persons.
    GedcomNode person;
    person.line = line;
    person.tag = "INDI";
    log.LeftOut(person, "a person without an xref cannot be linked");
  }
  // The persons taken in the file's order; the others logged.
  std::vector<const GedcomNode*> chosen;
  for (const GedcomNode& r : file.records)
    if (r.tag == "INDI" && !r.xref.empty()) chosen.push_back(&r);
  size_t notTaken = 0;
  for (int id : links.persons) {
    if (taken[static_cast<size_t>(id)]) continue;
    ++notTaken;
    log.Add(links.lines[static_cast<size_t>(id)],
            *links.xrefs[static_cast<size_t>(id)] + ": not among the persons taken");
  }
  if (!allTaken) {
    size_t others = 0;
    for (size_t id = 0; id < links.kinds.size(); ++id)
      others += !kept[id] && links.kinds[id] != GedcomLinks::kPerson &&
                links.kinds[id] != GedcomLinks::kNamedOnly;
    if (others > 0)
      log.Add(0, std::to_string(others) +
                     " other records (families, sources, notes) not linked to the persons "
                     "taken: not read");
  }
  // keepRecord refers to links, so no filtered read may follow this line; the loops that log ids
  // must also come before it.
  links = GedcomLinks();  // the trees of the records taken are all that is needed now
  const std::map<std::string, int> numbers = Numbering(chosen);
  const std::string fromSource = AsciiUpper(TrimSpaces(file.records.front().ChildValue("SOUR")));
  const bool fromKscrib = fromSource == "KSCRIB";

  const std::string dir = WithSlash(o.dataDirectory);
  if (!fs.DirExists(dir) && fs.MakeDir(dir) != 0) {
    err << prefix << "cannot create the directory " << o.dataDirectory << "\n";
    return kExitFailed;
  }
  kscrib::DirectoryLock lock(fs);
  if (lock.Take(dir) == kscrib::DirectoryLock::Outcome::kInUse) {
    err << prefix << "the database in " << dir << " is in use by another program\n";
    return kExitFailed;
  }
  // A switch an earlier import left halfway is finished first.
  if (const kscrib::SwitchOutcome sw = kscrib::FinishDatabaseSwitch(fs, dir, kscrib::SwitchAccess::kLockHeld);
      sw.kind == kscrib::SwitchOutcome::kCannotFinish) {
    err << prefix << sw.message << "\nNothing was written.\n";
    return kExitFailed;
  }
  // Looked up after the unfinished switch, which can itself bring database files into dir.
  const bool hasDatabase = HoldsDatabase(fs, dir);
  if (hasDatabase && !o.replace) {
    err << prefix << dir << " holds a database already; give --replace to replace it (its "
                            "files are first copied into a SAVED folder)\nNothing was written.\n";
    return kExitFailed;
  }

  // The switch puts each new file in the place of the old one: a link standing there would be
  // replaced, its target left holding the old database.
  std::vector<std::string> names;
  for (const kscrib::DataFileSpec& f : kscrib::kDataFiles) names.push_back(f.name);
  for (const kscrib::IndexFileSpec& f : kscrib::kIndexFiles) names.push_back(f.name);
  for (const std::string& name : names) {
    if (fs.IsLink(dir + name)) {
      err << prefix << dir << name << " is a link; kscrutil writes no file through a link nor "
          << "puts one in its place\nNothing was written.\n";
      return 1;
    }
  }

  const std::string temp = dir + kTempFolder + "/";
  RemoveDatabaseFolder(fs, temp);
  if (fs.MakeDir(temp) != 0) {
    err << prefix << "cannot create the folder " << temp << "\n";
    return kExitFailed;
  }
  Importer::Counts counts;
  try {
    kscrib::Storage storage(fs);
    kscrib::Catalogue catalogue(storage, clock);
    kscrib::SilentDialogue dialogue;
    catalogue.OpenDatabase(temp, dialogue);
    DataFiles data{};
    IndexFiles indexes{};
    for (int i = 0; i < kscrib::kDataFileCount; ++i)
      data[i] = &catalogue.data(static_cast<kscrib::DataFileId>(i));
    for (int i = 0; i < kscrib::kIndexFileCount; ++i)
      indexes[i] = &catalogue.index(static_cast<kscrib::IndexFileId>(i));
    {
      // The inner block ends the importer and the family database before CloseAll closes the files
      // they work on.
      FamilyDatabase db(data, indexes);
      Importer importer(file, db, log, fromKscrib, fs, temp);
      counts = importer.Run(chosen, numbers);
    }
    // Stays inside the try, so a ProgramEnd while closing also ends the import before any old file
    // is moved.
    catalogue.CloseAll(true);
  } catch (const kscrib::ProgramEnd& e) {
    // storage and catalogue are already destroyed when this runs, because leaving the try block
    // unwinds them.
    RemoveDatabaseFolder(fs, temp);
    err << prefix << "building the database failed (" << e.what() << ")\nNothing was written.\n";
    return kExitFailed;
  }

  std::string saved;
  if (hasDatabase) {
    // The copy is made once the build has succeeded, so a failed build leaves no SAVED folder.
    saved = SaveDatabaseFiles(fs, clock, dir);
    if (saved.empty()) {
      RemoveDatabaseFolder(fs, temp);
      err << prefix << "the existing files could not be copied into a SAVED folder\n"
             "Nothing was written.\n";
      return kExitFailed;
    }
  }
  // The switch gets folder names relative to dir: with dir data/ the saved path data/SAVED-x
  // becomes SAVED-x/. Without an old database the name stays empty.
  const std::string savedFolder = saved.empty() ? std::string() : WithSlash(saved.substr(dir.size()));
  if (int rc = SwitchToImportedDatabase(fs, dir, std::string(kTempFolder) + "/", savedFolder,
                                        counts.notePersons);
      rc != 0) {
    // With its record written the switch is under way, and the next reader finishes it;
    // without, no file has moved.
    const bool underWay = fs.FileExists(dir + kscrib::kSwitchFile);
    err << prefix << "moving the new files into " << dir << " failed: " << platform::DosErrorText(rc) << "; "
        << (underWay ? std::string(kscrib::kSwitchFile) +
                           " lists the moves, and the next KSCRIB, verify, recover, report or "
                           "import finishes them"
                     : std::string("no file was moved"))
        << (saved.empty() ? "" : "; the old files are in " + saved) << "\n";
    // While the switch is under way the temporary folder still holds files waiting to be moved, so
    // it must stay.
    if (!underWay) RemoveDatabaseFolder(fs, temp);
    return kExitFailed;
  }
  RemoveDatabaseFolder(fs, temp);

  // The map runs in text order of the xrefs, so @I10@ is listed before @I2@.
  for (const auto& [xref, n] : numbers) log.Add(0, xref + " -> person #" + std::to_string(n));
  std::string text;
  for (const std::string& l : log.lines) text += l + "\n";
  // A log that cannot be written gives a message but no failure status, as the new database is
  // already in place.
  if (int rc = WriteWholeFile(fs, dir + kLogFile, text); rc != 0)
    err << prefix << "cannot write " << dir << kLogFile << ": " << platform::DosErrorText(rc) << "\n";

  // "1 person", "2 persons": the count and its noun, the noun in the plural but for one.
  const auto counted = [](auto n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  };
  out << "Imported " << o.gedcomFile << " into " << dir << ": " << counted(counts.persons, "person")
      << ", " << counted(counts.marriages, "marriage") << ", "
      << counted(counts.parentRecords, "parent record") << ", " << counted(counts.events, "event")
      << ", " << counted(counts.sources, "source") << ", " << counted(counts.notes, "history note")
      << "; " << counted(notTaken, "person") << " not taken; " << counted(log.leftOut, "line")
      << " left out and " << counted(log.changed, "value") << " changed (see " << kLogFile
      << ")\n";
  if (!saved.empty()) out << "The files of the old database were copied into " << saved << "\n";
  return kExitOk;
}

}  // namespace kscrutil
