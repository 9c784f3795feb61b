// Files and disks with DOS semantics: handles, byte-exact reads and writes, seeks, truncation,
// commit, and directory operations. Every operation returns a DOS error code (0 on success).
//
// Paths: a backslash is a path separator like '/'; a leading drive letter "X:" is replaced by
// that drive's root (see SetDriveRoot). Existing files and directories are found regardless of
// case (a database copied from a DOS disk names its files PERSON.IXN); a file that does not
// exist yet is created with the spelling given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle kNoHandle = -1;

enum class Access { kRead, kWrite, kReadWrite };
enum class SeekFrom { kStart, kCurrent, kEnd };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const std::string& path, Access access, FileHandle* h) = 0;
  // Creates the file, or empties it when it exists; opened for reading and writing.
  virtual int Create(const std::string& path, FileHandle* h) = 0;
  // The same for a file no other spelling of which can exist (in a folder the program has
  // just made): created as spelled, without looking through the folder for another spelling.
  virtual int CreateNew(const std::string& path, FileHandle* h) { return Create(path, h); }
  // Reads up to n bytes; *got < n only at the end of the file.
  virtual int Read(FileHandle h, void* buf, size_t n, size_t* got) = 0;
  // Writes n bytes; a full disk is reported as error 101 (never as a short count).
  virtual int Write(FileHandle h, const void* buf, size_t n) = 0;
  virtual int Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) = 0;
  virtual int Size(FileHandle h, int64_t* size) = 0;
  // Cuts or extends the file to length bytes.
  virtual int Truncate(FileHandle h, int64_t length) = 0;
  // Makes what was written reach the disk.
  virtual int Commit(FileHandle h) = 0;
  virtual int Close(FileHandle h) = 0;

  [[nodiscard]] virtual int Erase(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Renames from to to in one step, replacing a file of that name (Rename refuses one, as
  // DOS does).
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  // The same for a destination no other spelling of which is in its folder (the folder was
  // looked through, or has just been made): the last name of to is taken as spelled, without
  // a look through the folder for another spelling.
  virtual int ReplaceNew(const std::string& from, const std::string& to) {
    return Replace(from, to);
  }
  // The names in the folder path as they are spelled there (files and folders, without "."
  // and ".."), for finding many names of one folder in one look. False where the folder
  // cannot be read or this file system has no such look: each name is then found by itself.
  virtual bool FolderNames(const std::string& /*path*/, std::vector<std::string>* /*names*/) {
    return false;
  }
  virtual int MakeDir(const std::string& path) = 0;
  virtual int RemoveDir(const std::string& path) = 0;
  virtual int ChangeDir(const std::string& path) = 0;
  virtual int CurrentDir(std::string* dir) = 0;
  // Free bytes on the file system holding path; error 15 when there is none.
  virtual int FreeSpace(const std::string& path, int64_t* bytes) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirExists(const std::string& path) = 0;
  // False when this process may not create or change files in directory path (a read-only
  // mount, or a directory of another user).
  virtual bool CanWriteIn(const std::string& path) = 0;

  // Opens path (created when missing and the directory allows it; else an existing file is
  // opened for reading) and takes an exclusive advisory lock on it for as long as the handle
  // stays open. A lock held by another process: error 32 (sharing violation). The lock of a
  // process that has ended never blocks.
  virtual int Lock(const std::string& path, FileHandle* h) = 0;

  // How many files this process may hold open at once.
  virtual int OpenFileLimit() = 0;

  // True when path names a symbolic link. Files are created, written and cut only where no
  // link stands (a link is refused with error 5), so that nothing is written through one.
  virtual bool IsLink(const std::string&) { return false; }

  // Reads the whole file at path into *bytes; the DOS code of the open, the size or a read.
  // By default Open, Size, one Read of that length and Reads to the end (a pipe, a device, a
  // file that grows meanwhile), Close; a file system may do it in fewer steps.
  virtual int ReadWhole(const std::string& path, std::string* bytes);

 protected:
  // Reads size bytes of the open file h into *bytes (fewer when it is shorter), then with
  // toEnd what follows, to its end.
  int ReadOpened(FileHandle h, int64_t size, bool toEnd, std::string* bytes);
  // Appends what is left of the open file h to *bytes, to its end.
  int ReadToEnd(FileHandle h, std::string* bytes);
};

}  // namespace platform
