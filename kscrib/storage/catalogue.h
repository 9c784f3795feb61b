// The files of one database: eleven record files and eight indexes in the data directory,
// the HISTORY subdirectory, and the scratch file SEARCH.DAT; how they are opened, created
// and closed, and the decisions taken when files are missing or of an earlier version.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/file_opener.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/journal.h"
#include "kscrib/storage/storage.h"
#include "platform/clock.h"

namespace kscrib {

// Record files, in opening order.
enum DataFileId {
  kPersons, kSources, kPNotes, kMarry, kChristen, kMigrate, kDeaths, kWills, kLds, kCounty,
  kMacros, kDataFileCount
};
// Index files, in opening order.
enum IndexFileId {
  kMarryIxn, kSpouseIx, kDeathIx, kPNotesIxn, kPersonIxn, kPersonIxc, kLocationIx, kParentIx,
  kIndexFileCount
};

struct DataFileSpec {
  const char* name;
  int recLen;
};
struct IndexFileSpec {
  const char* name;
  int keyLen;
  bool duplicates;
};

inline constexpr std::array<DataFileSpec, kDataFileCount> kDataFiles{{
    {"PERSONS.DAT", 112}, {"SOURCES.DAT", 190}, {"PNOTES.DAT", 64}, {"MARRY.DAT", 22},
    {"CHRISTEN.DAT", 16}, {"MIGRATE.DAT", 20}, {"DEATHS.DAT", 52}, {"WILLS.DAT", 20},
    {"LDS.DAT", 28}, {"COUNTY.DAT", 24}, {"MACROS.DAT", 81},
}};
inline constexpr std::array<IndexFileSpec, kIndexFileCount> kIndexFiles{{
    {"Marry.IXN", 7, true}, {"Spouse.IX#", 2, true}, {"Death.IX#", 2, true},
    {"PNotes.IXN", 2, true}, {"Person.IXN", 15, true}, {"Person.IXC", 5, true},
    {"Location.IX#", 6, false}, {"Parent.IX#", 2, true},
}};

inline constexpr int kMacroRecords = 48;     // 1-24 scratch pad lines, 25-48 macros A..X
inline constexpr int kMacroRecLen = 81;      // a string of up to 80 characters
inline constexpr int kSearchRecords = 2048;  // SEARCH.DAT as made at opening
inline constexpr const char* kHistoryDir = "HISTORY";
inline constexpr const char* kSearchFile = "SEARCH.DAT";

// The questions and messages of opening a database; the frame answers them on the screen.
class CatalogueDialogue {
 public:
  virtual ~CatalogueDialogue() = default;
  // The files are those of an earlier version (the four-line message). recoverable: the file
  // that failed to open is missing (an index file, or a data file that can be made empty), so
  // kscrutil recover can make it.
  virtual void EarlierVersion(bool recoverable) = 0;
  // "DATA AND/OR INDEX FILES ARE MISSING!!!  CREATE NEW FILES (Y/N)": true for Y.
  virtual bool CreateNewFiles() = 0;
  // "ALL OF THE KINSCRIBE DATA FILES IN THIS DIRECTORY WILL BE OVERWRITTEN !!!" and
  // "DO YOU WISH TO CREATE NEW FILES NOW (Y/N)": true for Y.
  virtual bool ConfirmOverwrite() = 0;
  // The files that existed were copied into this folder before the new ones were made.
  virtual void FilesSaved(const std::string& folder) = 0;
  // Copying the existing files failed; nothing was overwritten.
  virtual void CannotSaveFiles(const std::string& folder) = 0;
  // Empties the data directory saved in KSCRIB.BIN.
  virtual void ForgetDataDirectory() = 0;
  // "UNABLE TO CREATE THE HISTORY SUBDIRECTORY. CONSULT YOUR MANUAL."
  virtual void CannotCreateHistory() = 0;
  // "UNABLE TO CREATE THE DATA AND INDEX FILES. CONSULT YOUR MANUAL."
  virtual void CannotCreateFiles() = 0;
};

// The dialogue of an opening that nobody watches (a command, a test): every file that is
// missing is created, without a word.
class SilentDialogue : public CatalogueDialogue {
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

// Copies every database file of dataDir (ending in a separator) that exists into a new folder
// dataDir + "SAVED-YYYYMMDD-HHMM" ("-2", "-3" ... added when the name is taken), with the undo
// journal too when withJournal is set. Returns 0, or the DOS error code of the step that
// failed; folder becomes the folder's path, "" when there was no file to copy.
int SaveDatabaseFiles(platform::FileSystem& fs, platform::Clock& clock, const std::string& dataDir,
                      std::string* folder, bool withJournal = false);

class Catalogue {
 public:
  Catalogue(Storage& storage, platform::Clock& clock);
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Opens the database in dataDir (ending in a separator), asking the dialogue what to do
  // about missing or old files. Ends with OrderlyAbort when the run cannot go on.
  void OpenDatabase(const std::string& dataDir, CatalogueDialogue& dialogue);

  struct OpenResult {
    bool all = false;        // every file opened (or was created)
    bool firstFive = false;  // the first five record files opened
    bool stoppedAtMissing = false;  // the file that stopped the opening does not exist
  };
  // Opens (create = false) or creates all nineteen files in order, stopping at the first
  // that fails.
  OpenResult OpenOrCreateAll(bool create);
  // Closes the record files, then the indexes, in the order the repair tool expects. With
  // commit (an orderly close) everything is committed first and the undo journal erased;
  // without (the abort clean-up after a fault) the journal stays for the next opening to
  // roll back what was not committed.
  void CloseAll(bool commit = true);
  // Records put back from the undo journal when the database was last opened.
  int RolledBack() const { return rolledBack_; }

  DataFile& data(DataFileId id) { return *data_[id]; }
  IndexFile& index(IndexFileId id) { return *index_[id]; }
  const std::string& dataDir() const { return dataDir_; }

  // Digits of the number of persons in use, plus one.
  int PersonNumberWidth() const { return personNumberWidth_; }
  void ComputePersonNumberWidth();

  // The current macro: its letter and its MACROS.DAT record (length byte and 80 bytes).
  char MacroLetter() const { return macroLetter_; }
  void SetMacroLetter(char letter);
  const std::array<uint8_t, kMacroRecLen>& CurrentMacro() const { return currentMacro_; }

  // SEARCH.DAT: made anew at opening; 2-byte records, and 4-byte entries n >= 1 stored as
  // the records 2046 + 2n and 2047 + 2n. DOS errors end the program with a run-time error.
  void MakeSearchFile();
  int ReadSearchRecord(int n);
  void WriteSearchRecord(int n, int value);
  void ReadSearchEntry(int n, int* first, int* second);
  void WriteSearchEntry(int n, int first, int second);
  // Closes and erases SEARCH.DAT (at exit).
  void EraseSearchFile();

 private:
  std::string Path(const char* name) const { return dataDir_ + name; }
  // Copies every database file that exists into a dated folder; "" when there was none.
  bool SaveExistingFiles(CatalogueDialogue& dialogue);
  [[noreturn]] void Abort(CatalogueDialogue& dialogue, bool forget);
  void SetJournaled(bool on);
  void SearchIo(int code);

  Storage& storage_;
  platform::Clock& clock_;
  FileOpener opener_;
  std::array<std::unique_ptr<DataFile>, kDataFileCount> data_;
  std::array<std::unique_ptr<IndexFile>, kIndexFileCount> index_;
  std::string dataDir_;
  int personNumberWidth_ = 2;
  char macroLetter_ = 'A';
  std::array<uint8_t, kMacroRecLen> currentMacro_{};
  RecordFileVar search_;
  Journal journal_;
  int rolledBack_ = 0;
};

}  // namespace kscrib
