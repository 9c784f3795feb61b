#include <ostream>
#include <string>

#include <memory>
#include <vector>

#include "kscrib/events/event_records.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/index_check.h"
#include "kscrib/notes/history_file.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/journal.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/kscrutil.h"
#include "platform/dos_error.h"
#include "kscrutil/repair.h"
#include "platform/batch/memory_files.h"

namespace kscrutil {

namespace {

// Reports the faults of one file; returns how many there were.
template <typename File>
int Report(const std::string& name, File& file, std::ostream& out) {
  int faults = 0;
  for (const kscrib::Fault& f : file.Verify()) {
    out << "  " << name << ": record " << f.record << ": " << f.what << "\n";
    ++faults;
  }
  return faults;
}

// The items the event records own: the cemetery keys of Person.IXN, the text dates of every
// event date and the Death.IX# entry of every burial.
kscrib::OwnedItems EventItems(std::vector<std::unique_ptr<kscrib::DataFile>>& data) {
  kscrib::OwnedItems owned;
  // Calls use for each record in use, from 1 up to Length() - 1. It relies on a sound free list,
  // since the numbers in it index used directly, and Verify calls EventItems only after the files
  // have passed their own check.
  const auto each = [&](kscrib::DataFileId id, auto use) {
    kscrib::DataFile& file = *data[id];
    // At least one element, so that a file of length 0 still gives a valid vector.
    std::vector<bool> used(static_cast<size_t>(std::max(file.Length(), 1)), true);
    for (int n : file.FreeList()) used[static_cast<size_t>(n)] = false;
    std::vector<uint8_t> rec(static_cast<size_t>(file.RecLen()));
    for (int n = 1; n < file.Length(); ++n) {
      if (!used[static_cast<size_t>(n)] || !file.ReadRaw(n, rec.data())) continue;
      // A record whose first two bytes are not both zero is passed over, except in kLds, where
      // those bytes do not decide.
      if ((rec[0] | rec[1]) != 0 && id != kscrib::kLds) continue;
      use(n, rec.data());
    }
  };
  const auto date = [&](const kscrib::StoredDate& d) {
    // 0 means that the date has no text record, so it is not collected.
    if (uint16_t t = kscrib::TextRecordOf(d)) owned.textDates.insert(t);
  };
  each(kscrib::kChristen, [&](int, const uint8_t* r) {
    const auto c = kscrib::ChristeningRecord::Decode(r);
    if (c.person != 0) date(c.date);  // not a parent record
  });
  each(kscrib::kMigrate, [&](int, const uint8_t* r) { date(kscrib::ImmigrationRecord::Decode(r).date); });
  each(kscrib::kWills, [&](int, const uint8_t* r) {
    const auto w = kscrib::WillRecord::Decode(r);
    date(w.date);
    date(w.probate);
  });
  each(kscrib::kLds, [&](int, const uint8_t* r) {
    for (const auto& o : kscrib::OrdinanceRecord::Decode(r).ordinances) date(o.date);
  });
  each(kscrib::kDeaths, [&](int n, const uint8_t* r) {
    // One file holds two kinds of record. A cemetery owns a name key paired with its own record
    // number; a burial owns its dates and an entry under its cemetery's key, so a burial in record
    // 9 gives that key with 9.
    if (kscrib::DeathsKind(r) == kscrib::kCemeteryMarker) {
      owned.names.insert({kscrib::CemeteryKey(kscrib::CemeteryRecord::Decode(r).name), n});
    } else {
      const auto b = kscrib::BurialRecord::Decode(r);
      date(b.birth);
      date(b.death);
      owned.burials.insert({kscrib::CemeteryIndexKey(b.cemetery), n});
    }
  });
  return owned;
}

}  // namespace

// Makes a prefix that a file name can follow directly: nothing becomes ./, data becomes data/, and
// a path already ending in a slash or backslash is left as it is.
std::string DirectoryPath(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

namespace {

struct Counts {
  int faults = 0;
  int missing = 0;
};

// Checks the database files of dir, read only.
Counts CheckFiles(const std::string& dir, platform::FileSystem& fs, std::ostream& out) {
  kscrib::Storage storage(fs);
  storage.SetReadOnly(true);  // nothing the check does reaches the disk
  int faults = 0;
  int missing = 0;
  // Returns true when the file opened and its structure is sound.
  auto check = [&](const std::string& name, auto& file, auto open) {
    try {
      open();
      if (!storage.StorageOk()) {
        out << "  " << name << ": missing\n";
        ++missing;
        return false;
      }
      int n = Report(name, file, out);
      if (n == 0) out << "  " << name << ": ok\n";
      faults += n;
      return n == 0;
    } catch (const kscrib::RunTimeError&) {
      out << "  " << name << ": damaged (its header, free list or root cannot be read)\n";
      ++faults;
    } catch (const kscrib::FatalIoError& e) {
      out << "  " << name << ": cannot be read at record " << e.record << ": "
          << platform::DosErrorText(e.code) << "\n";
      ++faults;
    }
    return false;
  };
  // Read only: a copy on read-only media can be checked, and nothing is ever written.
  constexpr platform::Access kRead = platform::Access::kRead;
  std::vector<std::unique_ptr<kscrib::DataFile>> data;
  std::vector<std::unique_ptr<kscrib::IndexFile>> indexes;
  bool sound = true;
  for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) {
    auto& file = *data.emplace_back(std::make_unique<kscrib::DataFile>(storage));
    sound &= check(spec.name, file, [&] { file.Open(dir + spec.name, spec.recLen, kRead); });
  }
  for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) {
    auto& index = *indexes.emplace_back(std::make_unique<kscrib::IndexFile>(storage));
    sound &= check(spec.name, index,
                   [&] { index.Open(dir + spec.name, spec.keyLen, spec.duplicates, kRead); });
  }
  if (sound) {
    // The indexes against the records they index.
    try {
      const std::vector<std::string> keys = kscrib::CrossCheckIndexes(kscrib::IndexedDatabase{
          *data[kscrib::kPersons], *data[kscrib::kPNotes], *data[kscrib::kCounty],
          *indexes[kscrib::kPersonIxn], *indexes[kscrib::kPersonIxc], *indexes[kscrib::kSpouseIx],
          *indexes[kscrib::kPNotesIxn], *data[kscrib::kChristen], *indexes[kscrib::kParentIx],
          EventItems(data), indexes[kscrib::kDeathIx].get(), data[kscrib::kMarry].get()});
      for (const std::string& k : keys) out << "  " << k << "\n";
      if (keys.empty()) out << "  indexes against records: ok\n";
      faults += static_cast<int>(keys.size());
    } catch (const kscrib::RunTimeError&) {
      out << "  indexes against records: a page or record cannot be read\n";
      ++faults;
    } catch (const kscrib::FatalIoError& e) {
      out << "  indexes against records: " << platform::DosErrorText(e.code) << " on " << e.file
          << "\n";
      ++faults;
    }
  } else {
    out << "  indexes against records: not checked until the files above are sound\n";
  }
  return Counts{faults, missing};
}

// The database files of dir as its last commit left them: copied into memory, where the
// undo journal's records are put back.
void CommittedCopy(platform::FileSystem& fs, const std::string& dir,
                   platform::batch::MemoryFileSystem& memory) {
  std::vector<std::string> names{kscrib::kJournalFile};
  for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) names.push_back(spec.name);
  for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) names.push_back(spec.name);
  for (const std::string& name : names) {
    std::string bytes;
    if (fs.FileExists(dir + name) && fs.ReadWhole(dir + name, &bytes) == 0) {
      memory.Put(name, std::move(bytes));
    }
  }
  // The note files only as names: the repair looks at whether each one is there.
  if (fs.DirExists(dir + kscrib::kHistoryDir)) {
    for (int n = 1; n <= kscrib::kMaxPersons; ++n) {
      if (fs.FileExists(kscrib::HistoryFileName(dir, n))) memory.Put(kscrib::HistoryFileName("", n), "");
    }
  }
  kscrib::Journal journal(memory);
  static_cast<void>(journal.OpenAndRecover(""));
  journal.Close();
}

// The changes recover's repair makes to the copy in memory, one line each.
std::vector<std::string> RepairsOf(platform::batch::MemoryFileSystem& memory) {
  std::vector<std::string> lines;
  kscrib::Storage storage(memory);
  try {
    // A marriage that joins no two persons is kept as it is: a note of the repair, no
    // change. The indexes checked against the records above are named there (their check
    // also takes the older forms of a key that the repair writes anew).
    const std::string kept = "kept without keys";
    const std::vector<std::string> checked{"Person.IXN:", "Person.IXC:", "Parent.IX#:",
                                           "Spouse.IX#:", "PNotes.IXN:", "Death.IX#:"};
    DatabaseRepair repair(storage, "", [&](const std::string& line) {
      if (line.size() >= kept.size() &&
          line.compare(line.size() - kept.size(), kept.size(), kept) == 0) {
        return;
      }
      for (const std::string& c : checked) {
        if (line.rfind(c, 0) == 0) return;
      }
      lines.push_back(line);
    });
    if (repair.OpenDataFiles()) repair.Run();
  } catch (const kscrib::ProgramEnd&) {
    // A file the repair cannot read: the checks above name it.
  }
  return lines;
}

}  // namespace

int Verify(const std::string& dataDirectory, platform::FileSystem& fs, std::ostream& out,
           std::ostream& err) {
  if (!fs.DirExists(dataDirectory)) {
    err << "kscrutil: verify: " << dataDirectory << " is not a directory\n";
    return kExitFailed;
  }
  const std::string dir = DirectoryPath(dataDirectory);
  out << "Checking the database in " << dir << "\n";
  const bool open = kscrib::DirectoryLock::InUse(fs, dir);
  int faults = 0;
  if (open) {
    const int pid = kscrib::DirectoryLock::HolderOf(fs, dir);
    out << "  the database is open in KSCRIB or a kscrutil command"
        << (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string())
        << "; the files are checked as its last commit left them\n";
  } else {
    const kscrib::SwitchOutcome sw =
        kscrib::FinishDatabaseSwitch(fs, dir, kscrib::SwitchAccess::kTakeLock);
    if (sw.kind == kscrib::SwitchOutcome::kCannotFinish) {
      out << "  " << kscrib::kSwitchFile << ": " << sw.message << "\n";
      ++faults;
    } else if (sw.kind != kscrib::SwitchOutcome::kNone) {
      out << "  " << kscrib::kSwitchFile << ": " << sw.message << "\n";
    }
  }
  platform::FileHandle journal = platform::kNoHandle;
  int64_t journalSize = 0;
  if (fs.Open(dir + kscrib::kJournalFile, platform::Access::kRead, &journal) == 0) {
    fs.Size(journal, &journalSize);
    fs.Close(journal);
  }
  if (journalSize > 0 && !open) {
    out << "  " << kscrib::kJournalFile
        << ": holds changes of a run that was stopped; KSCRIB undoes them when it next opens "
           "the database; the files are checked as its last commit left them\n";
  }
  Counts counts;
  platform::batch::MemoryFileSystem memory;
  CommittedCopy(fs, dir, memory);
  counts = open || journalSize > 0 ? CheckFiles("", memory, out) : CheckFiles(dir, fs, out);
  // Whatever recover would mend is damage: its repair runs on the copy in memory, and each
  // change it would make is named. Where the checks above found faults already, these lines
  // tell what recover would do about them.
  const std::vector<std::string> mends = RepairsOf(memory);
  for (const std::string& m : mends) out << "  recover would mend: " << m << "\n";
  if (counts.faults == 0 && counts.missing == 0) counts.faults = static_cast<int>(mends.size());
  faults += counts.faults;
  const int missing = counts.missing;
  if (faults == 0 && missing == 0) {
    out << "No faults found.\n";
    return kExitOk;
  }
  out << faults << " fault(s), " << missing << " missing file(s). The files were not changed.\n";
  return kExitFailed;
}

}  // namespace kscrutil
