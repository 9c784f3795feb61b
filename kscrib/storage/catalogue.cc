/*
 * Opens, creates and closes the files of one database as a set, and keeps the current macro and
 * the scratch file SEARCH.DAT. OpenDatabase closes what was open, lets the journal undo unfinished
 * work and opens the files with journaling off; if that fails it asks the dialogue, copies the old
 * files and creates new ones. The files report through the StorageOk flag of the shared Storage,
 * which OpenOrCreateAll reads to decide whether to go on. CloseAll, not the destructor, writes
 * changed record file headers.
 */
#include "kscrib/storage/catalogue.h"

#include <cstdio>
#include <vector>

#include "kscrib/storage/fatal.h"
#include "kscrib/text/little_endian.h"

namespace kscrib {

namespace {
// The record files close in this order, then the indexes in theirs.
constexpr DataFileId kDataCloseOrder[] = {kPersons, kSources, kMarry, kChristen, kMigrate, kDeaths,
                                          kWills,   kLds,     kPNotes, kCounty,  kMacros};
// The parent index closes before the location index, the reverse of their opening order. An id
// left out of either table would not be closed by CloseAll.
constexpr IndexFileId kIndexCloseOrder[] = {kMarryIxn,  kSpouseIx,  kDeathIx,  kPNotesIxn,
                                            kPersonIxn, kPersonIxc, kParentIx, kLocationIx};
}  // namespace

Catalogue::Catalogue(Storage& storage, platform::Clock& clock)
    : storage_(storage), clock_(clock), opener_(storage.files()), journal_(storage.files()) {
  for (auto& f : data_) f = std::make_unique<DataFile>(storage);
  for (auto& f : index_) f = std::make_unique<IndexFile>(storage);
}

// The Storage is only referenced here and may live on, so it must not keep a pointer to the
// journal that goes with this object. A journal set by someone else is left in place.
Catalogue::~Catalogue() {
  if (search_.handle != platform::kNoHandle) opener_.Close(search_);
  if (storage_.journal() == &journal_) storage_.SetJournal(nullptr);
}

void Catalogue::SetJournaled(bool on) {
  for (auto& f : data_) f->SetJournaled(on);
  for (auto& f : index_) f->file().SetJournaled(on);
}

// The first file is tried even when StorageOk is still false from an earlier failure; after that
// the flag, set by each Open or Create, decides whether the loops go on. If SOURCES.DAT is
// missing, the record loop breaks before kChristen, firstFive stays false and no index is opened.
Catalogue::OpenResult Catalogue::OpenOrCreateAll(bool create) {
  OpenResult result;
  bool first = true;
  for (int i = 0; i < kDataFileCount; ++i) {
    if (!first && !storage_.StorageOk()) break;
    first = false;
    DataFile& f = *data_[static_cast<size_t>(i)];
    const DataFileSpec& spec = kDataFiles[static_cast<size_t>(i)];
    if (create) {
      f.Create(Path(spec.name), spec.recLen);
      if (i == kMacros && storage_.StorageOk() && f.IsOpen()) {
        std::array<uint8_t, kMacroRecLen> empty{};
        // The new file holds only its header, record 0, so these become records 1 to 48 and the
        // length becomes 49. That is why a length of 48 or less is refused when opening.
        for (int n = 0; n < kMacroRecords; ++n) f.Add(empty.data());
      }
    } else {
      f.Open(Path(spec.name), spec.recLen);
      // Taken before the macro check, so a MACROS.DAT that exists but is too short does not count
      // as missing.
      result.stoppedAtMissing = !storage_.StorageOk();
      // A macro file without its 48 records belongs to an earlier version.
      if (i == kMacros && storage_.StorageOk() && f.Length() <= kMacroRecords) {
        storage_.SetStorageOk(false);
      }
    }
    // Tells OpenDatabase which failure it has: with the first five files present the database is
    // taken as an old one and is not offered for overwriting.
    if (i == kChristen) result.firstFive = storage_.StorageOk();
  }
  for (int i = 0; i < kIndexFileCount && storage_.StorageOk(); ++i) {
    IndexFile& ix = *index_[static_cast<size_t>(i)];
    const IndexFileSpec& spec = kIndexFiles[static_cast<size_t>(i)];
    if (create) {
      ix.Create(Path(spec.name), spec.keyLen, spec.duplicates);
    } else {
      ix.Open(Path(spec.name), spec.keyLen, spec.duplicates);
      result.stoppedAtMissing = !storage_.StorageOk();
    }
  }
  result.all = storage_.StorageOk();
  if (result.all) SetMacroLetter(macroLetter_);
  return result;
}

// The order matters: recovery from the journal comes before any file is opened, and journaling
// starts only once the set is complete. Abort throws, so no step after it runs, and files opened
// by then stay open until CloseAll or the destructor.
void Catalogue::OpenDatabase(const std::string& dataDir, CatalogueDialogue& dialogue) {
  CloseAll();
  dataDir_ = dataDir;
  storage_.ResetPool();
  macroLetter_ = 'A';
  // What a run stopped between two commits changed is undone before anything is read.
  rolledBack_ = storage_.ReadOnly() ? 0 : journal_.OpenAndRecover(dataDir);
  storage_.SetJournal(&journal_);
  // With journaling off, BeforeWrite in the record files returns at once, so emptying and filling
  // new files puts nothing in the journal.
  SetJournaled(false);
  OpenResult opened = OpenOrCreateAll(false);
  if (!opened.all) {
    if (opened.firstFive) {
      dialogue.EarlierVersion(opened.stoppedAtMissing);
      Abort(dialogue, true);
    }
    // N to the first question skips the second.
    if (!dialogue.CreateNewFiles() || !dialogue.ConfirmOverwrite()) Abort(dialogue, true);
    std::string history = Path(kHistoryDir);
    if (!storage_.files().DirExists(history) && storage_.files().MakeDir(history) != 0) {
      dialogue.CannotCreateHistory();
      Abort(dialogue, false);
    }
    // The answer to the question is all that guards the files that did open: keep a copy
    // of each before they are emptied.
    if (!storage_.ReadOnly() && !SaveExistingFiles(dialogue)) Abort(dialogue, false);
    // Record files that did open are closed by Attach before they are created again. In read-only
    // mode Create returns without touching StorageOk, still false from the failed opening, so the
    // run ends with CannotCreateFiles.
    if (!OpenOrCreateAll(true).all) {
      dialogue.CannotCreateFiles();
      Abort(dialogue, false);
    }
    storage_.Commit();
  }
  SetJournaled(true);
  MakeSearchFile();
  ComputePersonNumberWidth();
}

void Catalogue::Abort(CatalogueDialogue& dialogue, bool forget) {
  if (forget) dialogue.ForgetDataDirectory();
  throw OrderlyAbort{};
}

void Catalogue::CloseAll(bool commit) {
  if (commit) storage_.Commit();
  for (DataFileId id : kDataCloseOrder) data_[id]->Close();
  for (IndexFileId id : kIndexCloseOrder) index_[id]->Close();
  // If closing a file above throws, control never gets here and the journal is not erased.
  const bool clean = commit && journal_.IsOpen();
  const std::string journal = journal_.Path();
  journal_.Close();
  // After a clean close nothing is left to undo; after a fault the journal stays, so that the
  // next opening takes the database back to its last commit.
  // A journal that cannot be erased is empty, and an empty journal undoes nothing.
  if (clean) static_cast<void>(storage_.files().Erase(journal));
}

// No persons, or a closed file, gives "0" and a width of 2; 9 persons also give 2, and 10 give 3.
void Catalogue::ComputePersonNumberWidth() {
  int used = data_[kPersons]->IsOpen() ? data_[kPersons]->UsedRecords() : 0;
  personNumberWidth_ = static_cast<int>(std::to_string(used).size()) + 1;
}

void Catalogue::SetMacroLetter(char letter) {
  macroLetter_ = letter;
  currentMacro_.fill(0);
  DataFile& macros = *data_[kMacros];
  // 'A' is 65 and gives record 25, 'X' is 88 and gives 48. A number the file refuses leaves the
  // macro all zeros.
  int n = static_cast<unsigned char>(letter) - 40;
  if (macros.IsOpen() && macros.ValidRecordNumber(n)) macros.Get(n, currentMacro_.data());
}

// ---- keeping the old files ----

namespace {

// Returns the first error code met. A failed flush or close of the copy counts as a failure,
// because the caller may empty the original next; the close of the source is not checked.
int CopyFile(platform::FileSystem& fs, const std::string& from, const std::string& to) {
  platform::FileHandle in = platform::kNoHandle, out = platform::kNoHandle;
  int rc = fs.Open(from, platform::Access::kRead, &in);
  if (rc != 0) return rc;
  rc = fs.Create(to, &out);
  if (rc == 0) {
    std::vector<char> buf(16384);
    for (;;) {
      size_t got = 0;
      rc = fs.Read(in, buf.data(), buf.size(), &got);
      if (rc != 0 || got == 0) break;
      rc = fs.Write(out, buf.data(), got);
      if (rc != 0) break;
    }
    if (rc == 0) rc = fs.Commit(out);
    int closed = fs.Close(out);
    if (rc == 0) rc = closed;
  }
  fs.Close(in);
  return rc;
}

}  // namespace

int SaveDatabaseFiles(platform::FileSystem& fs, platform::Clock& clock, const std::string& dataDir,
                      std::string* folder, bool withJournal) {
  folder->clear();
  std::vector<std::string> existing;
  for (const DataFileSpec& s : kDataFiles) {
    if (fs.FileExists(dataDir + s.name)) existing.push_back(s.name);
  }
  for (const IndexFileSpec& s : kIndexFiles) {
    if (fs.FileExists(dataDir + s.name)) existing.push_back(s.name);
  }
  if (existing.empty()) return 0;
  // Added after the test for an empty list, so a journal alone does not cause a folder to be made.
  if (withJournal && fs.FileExists(dataDir + kJournalFile)) existing.push_back(kJournalFile);

  platform::DateTime t = clock.Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "SAVED-%04d%02d%02d-%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  *folder = dataDir + stamp;
  // The stamp stops at minutes, so a second save within the same minute finds the name taken and
  // gets "-2". A plain file of that name also counts as taken.
  for (int i = 2; fs.DirExists(*folder) || fs.FileExists(*folder); ++i) {
    *folder = dataDir + stamp + "-" + std::to_string(i);
  }
  const char sep = !dataDir.empty() && dataDir.back() == '\\' ? '\\' : '/';
  int rc = fs.MakeDir(*folder);
  // Stops at the first failure and leaves the copies made so far; folder still names the place,
  // for the message.
  for (size_t i = 0; rc == 0 && i < existing.size(); ++i) {
    rc = CopyFile(fs, dataDir + existing[i], *folder + sep + existing[i]);
  }
  return rc;
}

bool Catalogue::SaveExistingFiles(CatalogueDialogue& dialogue) {
  std::string folder;
  if (SaveDatabaseFiles(storage_.files(), clock_, dataDir_, &folder) != 0) {
    dialogue.CannotSaveFiles(folder);
    return false;
  }
  // An empty name means there was nothing to copy, which is a success without a message.
  if (!folder.empty()) dialogue.FilesSaved(folder);
  return true;
}

// ---- SEARCH.DAT ----

void Catalogue::SearchIo(int code) {
  if (code != 0) throw RunTimeError{code};
}

void Catalogue::MakeSearchFile() {
  if (search_.handle != platform::kNoHandle) opener_.Close(search_);
  const std::string path = Path(kSearchFile);
  SearchIo(opener_.OpenRecordFile(search_, path, 2, 1));
  // 2048 records of 2 bytes make 4096 zero bytes, so any of records 0 to 2047 can be read before
  // it is written.
  std::vector<uint8_t> zeros(2 * kSearchRecords, 0);
  SearchIo(storage_.files().Write(search_.handle, zeros.data(), zeros.size()));
  SearchIo(opener_.Close(search_));
  SearchIo(opener_.OpenRecordFile(search_, path, 2, 2));
}

int Catalogue::ReadSearchRecord(int n) {
  uint8_t b[2];
  SearchIo(opener_.ReadRecord(search_, n, b));
  return GetInt(b);
}

void Catalogue::WriteSearchRecord(int n, int value) {
  uint8_t b[2];
  PutWord(b, value);
  SearchIo(opener_.WriteRecord(search_, n, b));
}

// Entry 1 is records 2048 and 2049, just past the zeroed part. Reading an entry beyond the end of
// the file throws RunTimeError.
void Catalogue::ReadSearchEntry(int n, int* first, int* second) {
  *first = ReadSearchRecord(kSearchRecords - 2 + 2 * n);
  *second = ReadSearchRecord(kSearchRecords - 1 + 2 * n);
}

void Catalogue::WriteSearchEntry(int n, int first, int second) {
  WriteSearchRecord(kSearchRecords - 2 + 2 * n, first);
  WriteSearchRecord(kSearchRecords - 1 + 2 * n, second);
}

void Catalogue::EraseSearchFile() {
  if (search_.handle != platform::kNoHandle) opener_.Close(search_);
  // The result is not passed to SearchIo, so a failure to erase does not throw.
  opener_.OpenRecordFile(search_, Path(kSearchFile), 2, 4);
}

}  // namespace kscrib
