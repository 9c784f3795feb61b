// Files held in memory under the names they were created with: what a batch run reads as a
// configuration and writes as output, without a byte reaching the disk. Names are compared
// exactly; there are no directories (every directory exists and is writable).
#pragma once

#include <map>
#include <string>

#include "platform/dos_error.h"
#include "platform/files.h"

namespace platform::batch {

class MemoryFileSystem : public FileSystem {
 public:
  // The bytes of a file, and a file put in place with bytes.
  const std::string& Contents(const std::string& path) const;
  void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }

  int Open(const std::string& path, Access access, FileHandle* h) override;
  int Create(const std::string& path, FileHandle* h) override;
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
  int MakeDir(const std::string&) override { return 0; }
  int RemoveDir(const std::string&) override { return 0; }
  int ChangeDir(const std::string&) override { return 0; }
  int CurrentDir(std::string* dir) override;
  int FreeSpace(const std::string& path, int64_t* bytes) override;
  bool FileExists(const std::string& path) override { return files_.count(path) != 0; }
  bool DirExists(const std::string&) override { return true; }
  bool CanWriteIn(const std::string&) override { return true; }
  int Lock(const std::string& path, FileHandle* h) override;
  int OpenFileLimit() override { return 1000; }

 private:
  struct OpenFile {
    std::string path;
    int64_t pos = 0;
    bool canWrite = false;
    std::string* bytes = nullptr;  // the file's bytes in files_, found at the first access
  };
  OpenFile* Find(FileHandle h);
  std::string& BytesOf(OpenFile& f);
  // The bytes of path leave files_ (erased or renamed): its open files find them again.
  void Forget(const std::string& path);

  std::map<std::string, std::string> files_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle next_ = 3;
};

// Another file system, read only: a file opened for reading is read whole at the opening
// and served from memory (one consistent copy however another program writes the file
// meanwhile, and no system call per record); every change (opening for writing, creating,
// writing, truncating, erasing, renaming, locking, making directories) fails with DOS
// error 5, access denied.
class ReadOnlyFileSystem : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& base) : base_(base) {}

  int Open(const std::string& path, Access access, FileHandle* h) override;
  int Create(const std::string&, FileHandle*) override { return dos::kAccessDenied; }
  int Read(FileHandle h, void* buf, size_t n, size_t* got) override;
  int Write(FileHandle, const void*, size_t) override { return dos::kAccessDenied; }
  int Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) override;
  int Size(FileHandle h, int64_t* size) override;
  int Truncate(FileHandle, int64_t) override { return dos::kAccessDenied; }
  int Commit(FileHandle h) override {  // nothing was written
    return Find(h) ? dos::kOk : dos::kInvalidHandle;
  }
  int Close(FileHandle h) override;
  int Erase(const std::string&) override { return dos::kAccessDenied; }
  int Rename(const std::string&, const std::string&) override { return dos::kAccessDenied; }
  int Replace(const std::string&, const std::string&) override { return dos::kAccessDenied; }
  int MakeDir(const std::string&) override { return dos::kAccessDenied; }
  int RemoveDir(const std::string&) override { return dos::kAccessDenied; }
  int ChangeDir(const std::string& path) override { return base_.ChangeDir(path); }
  int CurrentDir(std::string* dir) override { return base_.CurrentDir(dir); }
  int FreeSpace(const std::string& path, int64_t* bytes) override {
    return base_.FreeSpace(path, bytes);
  }
  bool FileExists(const std::string& path) override { return base_.FileExists(path); }
  bool DirExists(const std::string& path) override { return base_.DirExists(path); }
  bool CanWriteIn(const std::string&) override { return false; }
  int Lock(const std::string&, FileHandle*) override { return dos::kAccessDenied; }
  int OpenFileLimit() override { return base_.OpenFileLimit(); }

 private:
  // One opening: the bytes read at the opening and the position in them.
  struct Copy {
    std::string bytes;
    int64_t pos = 0;
  };
  Copy* Find(FileHandle h);

  FileSystem& base_;
  std::map<FileHandle, Copy> copies_;
  FileHandle next_ = 3;
};

}  // namespace platform::batch
