/*
 * Treats a database as a fixed set of file names, taken from the catalogue's tables, so that it
 * can be detected, copied and erased without listing a folder. History notes are found by trying
 * each person number in turn. Whole files pass through memory on their way from one path to
 * another. The folder arguments of the database functions must already end in a slash, which
 * WithSlash supplies, because names are appended to them directly.
 */
#include "kscrutil/gedcom/gedcom_files.h"

#include <cstdio>
#include <vector>

#include "kscrib/notes/history_file.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/catalogue.h"

namespace kscrutil {

namespace {

// Every file name of a database, data files first.
std::vector<std::string> DatabaseFileNames() {
  std::vector<std::string> names;
  for (const kscrib::DataFileSpec& s : kscrib::kDataFiles) names.push_back(s.name);
  for (const kscrib::IndexFileSpec& s : kscrib::kIndexFiles) names.push_back(s.name);
  return names;
}

// Nothing is created at the target when the read fails, since the write comes second.
int CopyWholeFile(platform::FileSystem& fs, const std::string& from, const std::string& to) {
  std::string bytes;
  int rc = ReadWholeFile(fs, from, &bytes);
  return rc != 0 ? rc : WriteWholeFile(fs, to, bytes);
}

// The history note files of a database are K1.KSN .. K500.KSN: a bounded look at each name
// instead of a listing of the folder.
template <typename F>
int ForEachHistoryFile(platform::FileSystem& fs, const std::string& dir, F each) {
  if (!fs.DirExists(dir + kscrib::kHistoryDir)) return 0;
  for (int n = 1; n <= kscrib::kMaxPersons; ++n) {
    const std::string name = kscrib::HistoryFileName(dir, n);
    if (!fs.FileExists(name)) continue;
    if (int rc = each(n, name); rc != 0) return rc;
  }
  return 0;
}

}  // namespace

// When the open fails, bytes keeps its old content; when a later read fails, it holds the part
// read so far, so callers must look at the result first.
int ReadWholeFile(platform::FileSystem& fs, const std::string& path, std::string* bytes) {
  platform::FileHandle h = platform::kNoHandle;
  int rc = fs.Open(path, platform::Access::kRead, &h);
  if (rc != 0) return rc;
  bytes->clear();
  int64_t size = 0;  // the whole file in one piece, without the doubling of a growing one
  // The size is a hint for reserving memory: if Size fails, the loop still reads to the end.
  if (fs.Size(h, &size) == 0 && size > 0) bytes->reserve(static_cast<size_t>(size));
  std::vector<char> buf(65536);
  for (;;) {
    size_t got = 0;
    rc = fs.Read(h, buf.data(), buf.size(), &got);
    if (rc != 0 || got == 0) break;
    bytes->append(buf.data(), got);
  }
  fs.Close(h);
  return rc;
}

int WriteWholeFile(platform::FileSystem& fs, const std::string& path, const std::string& bytes) {
  platform::FileHandle h = platform::kNoHandle;
  int rc = fs.Create(path, &h);
  if (rc != 0) return rc;
  rc = fs.Write(h, bytes.data(), bytes.size());
  if (rc == 0) rc = fs.Commit(h);
  // The handle is closed whatever happened before, and the earliest error is the one returned.
  int closed = fs.Close(h);
  return rc != 0 ? rc : closed;
}

std::string WithSlash(std::string dir) {
  // An empty text plus a slash would name the root folder instead of the current one.
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

bool HoldsDatabase(platform::FileSystem& fs, const std::string& dir) {
  for (const std::string& name : DatabaseFileNames())
    if (fs.FileExists(dir + name)) return true;
  return false;
}

std::string SaveDatabaseFiles(platform::FileSystem& fs, platform::Clock& clock,
                              const std::string& dir) {
  const platform::DateTime t = clock.Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "SAVED-%04d%02d%02d-%02d%02d", t.year, t.month, t.day,
                t.hour, t.minute);
  std::string folder = dir + stamp;
  // A second save in the same minute gets the suffix -2, a third -3, so an earlier copy is not
  // overwritten.
  for (int i = 2; fs.DirExists(folder) || fs.FileExists(folder); ++i)
    folder = dir + stamp + "-" + std::to_string(i);
  if (fs.MakeDir(folder) != 0) return {};
  for (const std::string& name : DatabaseFileNames()) {
    if (fs.FileExists(dir + name) && CopyWholeFile(fs, dir + name, folder + "/" + name) != 0)
      return {};
  }
  const std::string savedHistory = folder + "/" + kscrib::kHistoryDir;
  const int rc = ForEachHistoryFile(fs, dir, [&](int n, const std::string& name) {
    // The HISTORY folder is made when the first note turns up, so a database without notes gets
    // none; the 1 merely stops the walk.
    if (!fs.DirExists(savedHistory) && fs.MakeDir(savedHistory) != 0) return 1;
    return CopyWholeFile(fs, name, kscrib::HistoryFileName(folder + "/", n));
  });
  if (rc != 0) return {};
  return folder;
}

void RemoveDatabaseFolder(platform::FileSystem& fs, const std::string& folder) {
  if (!fs.DirExists(folder)) return;
  std::vector<std::string> names = DatabaseFileNames();
  names.push_back(kscrib::kSearchFile);
  names.push_back("KSCRIB.JNL");
  names.push_back("KSCRIB.LCK");
  for (const std::string& name : names)
    if (fs.FileExists(folder + name)) (void)fs.Erase(folder + name);
  // An empty HISTORY (the notes moved out) goes at once; else its files go first.
  const std::string history = folder + kscrib::kHistoryDir;
  if (fs.DirExists(history) && fs.RemoveDir(history) != 0) {
    for (int n = 1; n <= kscrib::kMaxPersons; ++n) {
      for (const std::string& name :
           {kscrib::HistoryFileName(folder, n), kscrib::HistoryWorkFileName(folder, n)})
        if (fs.FileExists(name)) (void)fs.Erase(name);
    }
    fs.RemoveDir(history);
  }
  // Removal fails while a file outside the known names remains, and that result is ignored.
  fs.RemoveDir(folder);
}

}  // namespace kscrutil
