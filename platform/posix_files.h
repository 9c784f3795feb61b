// The host's file system behind the DOS-style file interface.
#pragma once

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem();

  // Maps drive letter A..Z onto a host directory (default: every letter is "/").
  void SetDriveRoot(char letter, const std::string& root);
  // The host path a DOS-style path names, with existing components matched without regard
  // to case. Exposed for tests and for tools that print paths.
  std::string HostPath(const std::string& path) const;

  int Open(const std::string& path, Access access, FileHandle* h) override;
  int ReadWhole(const std::string& path, std::string* bytes) override;
  int Create(const std::string& path, FileHandle* h) override;
  int CreateNew(const std::string& path, FileHandle* h) override;
  int Read(FileHandle h, void* buf, size_t n, size_t* got) override;
  int Write(FileHandle h, const void* buf, size_t n) override;
  int Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) override;
  int Size(FileHandle h, int64_t* size) override;
  int Truncate(FileHandle h, int64_t length) override;
  int Commit(FileHandle h) override;
  int Close(FileHandle h) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Replace(const std::string& from, const std::string& to) override;
  int ReplaceNew(const std::string& from, const std::string& to) override;
  bool FolderNames(const std::string& path, std::vector<std::string>* names) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int ChangeDir(const std::string& path) override;
  int CurrentDir(std::string* dir) override;
  int FreeSpace(const std::string& path, int64_t* bytes) override;
  bool FileExists(const std::string& path) override;
  bool DirExists(const std::string& path) override;
  bool IsLink(const std::string& path) override;
  bool CanWriteIn(const std::string& path) override;
  int Lock(const std::string& path, FileHandle* h) override;
  int OpenFileLimit() override;

 private:
  // The path as given, with its drive letter replaced by the drive's root and backslashes as
  // slashes: the base ("/", a drive's root or empty) and the components. False for the
  // device NUL.
  bool GivenPath(const std::string& path, std::string* base,
                 std::vector<std::string>* parts) const;
  // Open, with the status of the file opened in *st (st_size -1 when it cannot be had).
  int OpenFile(const std::string& path, Access access, FileHandle* h, struct stat* st);
  // The components after base, each in the spelling found on disk where the given one is
  // absent (the case-insensitive look-up).
  std::string WalkPath(const std::string& base, const std::vector<std::string>& parts) const;
  // HostPath of an existing file or directory, with its status in *st; empty when there is
  // none.
  std::string HostPathOf(const std::string& path, struct stat* st) const;

  std::array<std::string, 26> driveRoots_;
};

}  // namespace platform
