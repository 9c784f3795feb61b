/*
 * Keeps file contents as strings and gives each opening a handle with its own position.
 * MemoryFileSystem maps names to bytes and handles to openings; an opening looks its bytes up by
 * name at the first access and caches a pointer to them. Whatever takes bytes out of the name map
 * must therefore call Forget, after which the next access looks them up again. ReadOnlyFileSystem
 * instead gives each handle a private copy, read from the base file system at the opening. Both
 * share the same helpers for reading and seeking.
 */
#include "platform/batch/memory_files.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"

namespace platform::batch {

namespace {

// A read of up to n bytes of a file held in memory, at *at, which moves on past them.
void CopyOut(const std::string& bytes, int64_t* at, void* buf, size_t n, size_t* got) {
  // A position past the end is pulled back to the end, which keeps the subtraction below from
  // wrapping around. With 5 bytes and *at 8, from is 5 and *got is 0, while *at stays 8.
  const size_t from = std::min(static_cast<size_t>(*at), bytes.size());
  *got = std::min(n, bytes.size() - from);
  if (*got > 0) std::memcpy(buf, bytes.data() + from, *got);
  *at += static_cast<int64_t>(*got);
}

// A seek in a file of size bytes from *at; before the start is a read fault.
int MoveTo(int64_t size, int64_t* at, int64_t offset, SeekFrom from, int64_t* pos) {
  const int64_t base = from == SeekFrom::kStart ? 0 : from == SeekFrom::kCurrent ? *at : size;
  // Checked before *at changes, so a failed seek keeps the old position. There is no upper limit:
  // a position past the end is allowed, and a later write fills the gap.
  if (base + offset < 0) return dos::kDiskReadError;
  *at = base + offset;
  if (pos != nullptr) *pos = *at;
  return dos::kOk;
}

}  // namespace

const std::string& MemoryFileSystem::Contents(const std::string& path) const {
  // The function returns a reference, so a missing file needs an empty string that outlives the
  // call.
  static const std::string kNone;
  auto it = files_.find(path);
  return it == files_.end() ? kNone : it->second;
}

std::string& MemoryFileSystem::BytesOf(OpenFile& f) {
  // Pointers to values in a std::map stay valid while other entries come and go, so the cached one
  // holds until this file's own entry is removed. The index operator creates an empty entry when
  // the name is gone, which is how an erased file starts again.
  if (f.bytes == nullptr) f.bytes = &files_[f.path];
  return *f.bytes;
}

void MemoryFileSystem::Forget(const std::string& path) {
  for (auto& [handle, f] : open_) {
    if (f.path == path) f.bytes = nullptr;
  }
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Find(FileHandle h) {
  auto it = open_.find(h);
  return it == open_.end() ? nullptr : &it->second;
}

int MemoryFileSystem::Open(const std::string& path, Access access, FileHandle* h) {
  if (files_.count(path) == 0) return dos::kFileNotFound;
  *h = next_++;
  // The bytes pointer stays null here and is filled in by BytesOf.
  open_[*h] = OpenFile{path, 0, access != Access::kRead};
  return dos::kOk;
}

int MemoryFileSystem::Create(const std::string& path, FileHandle* h) {
  // Clearing keeps the string object itself, so handles already open on this path keep a valid
  // pointer and see the file as empty.
  files_[path].clear();
  *h = next_++;
  open_[*h] = OpenFile{path, 0, true};
  return dos::kOk;
}

int MemoryFileSystem::Read(FileHandle h, void* buf, size_t n, size_t* got) {
  OpenFile* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  CopyOut(BytesOf(*f), &f->pos, buf, n, got);
  return dos::kOk;
}

int MemoryFileSystem::Write(FileHandle h, const void* buf, size_t n) {
  OpenFile* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  if (!f->canWrite) return dos::kAccessDenied;
  std::string& bytes = BytesOf(*f);
  const size_t at = static_cast<size_t>(f->pos);
  // The file grows only when the write passes its end, with zeros in any gap: writing 1 byte at
  // position 6 of an empty file gives 7 bytes, the first six zero.
  if (bytes.size() < at + n) bytes.resize(at + n, '\0');
  std::memcpy(bytes.data() + at, buf, n);
  f->pos += static_cast<int64_t>(n);
  return dos::kOk;
}

int MemoryFileSystem::Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) {
  OpenFile* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  return MoveTo(static_cast<int64_t>(BytesOf(*f).size()), &f->pos, offset, from, pos);
}

int MemoryFileSystem::Size(FileHandle h, int64_t* size) {
  OpenFile* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  *size = static_cast<int64_t>(BytesOf(*f).size());
  return dos::kOk;
}

int MemoryFileSystem::Truncate(FileHandle h, int64_t length) {
  OpenFile* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  if (!f->canWrite || length < 0) return dos::kAccessDenied;
  // This can lengthen the file too, with zero bytes. The position of the handle does not move.
  BytesOf(*f).resize(static_cast<size_t>(length), '\0');
  return dos::kOk;
}

int MemoryFileSystem::Commit(FileHandle h) { return Find(h) ? dos::kOk : dos::kInvalidHandle; }

int MemoryFileSystem::Close(FileHandle h) {
  return open_.erase(h) ? dos::kOk : dos::kInvalidHandle;
}

int MemoryFileSystem::Erase(const std::string& path) {
  // Open handles survive the erasure with their path and position, but must drop their pointers
  // before the string is destroyed.
  Forget(path);
  return files_.erase(path) ? dos::kOk : dos::kFileNotFound;
}

int MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  // Tested before anything is removed, so a missing source leaves the target intact.
  if (!files_.count(from)) return dos::kFileNotFound;
  Forget(to);
  // Rename refuses an existing target, so the old one has to go first.
  files_.erase(to);
  return Rename(from, to);
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return dos::kFileNotFound;
  if (files_.count(to)) return dos::kAccessDenied;
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(bytes);
  // Must come before the loop below, because Forget finds the handles by their old path.
  Forget(from);
  for (auto& [handle, f] : open_) {
    if (f.path == from) f.path = to;
  }
  return dos::kOk;
}

int MemoryFileSystem::CurrentDir(std::string* dir) {
  *dir = "/";
  return dos::kOk;
}

// A fixed 1 GiB, whatever the files already take up.
int MemoryFileSystem::FreeSpace(const std::string&, int64_t* bytes) {
  *bytes = int64_t{1} << 30;
  return dos::kOk;
}

int MemoryFileSystem::Lock(const std::string& path, FileHandle* h) {
  // The index operator alone creates the missing file, empty; an existing one keeps its bytes.
  if (files_.count(path) == 0) files_[path];
  return Open(path, Access::kReadWrite, h);
}

ReadOnlyFileSystem::Copy* ReadOnlyFileSystem::Find(FileHandle h) {
  auto it = copies_.find(h);
  return it == copies_.end() ? nullptr : &it->second;
}

int ReadOnlyFileSystem::Open(const std::string& path, Access access, FileHandle* h) {
  if (access != Access::kRead) return dos::kAccessDenied;
  Copy copy;
  // Any error of the base file system is passed on as it is, with *h unchanged and no handle used
  // up.
  if (int rc = base_.ReadWhole(path, &copy.bytes)) return rc;
  *h = next_++;
  copies_.emplace(*h, std::move(copy));
  return dos::kOk;
}

int ReadOnlyFileSystem::Read(FileHandle h, void* buf, size_t n, size_t* got) {
  Copy* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  CopyOut(f->bytes, &f->pos, buf, n, got);
  return dos::kOk;
}

int ReadOnlyFileSystem::Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) {
  Copy* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  return MoveTo(static_cast<int64_t>(f->bytes.size()), &f->pos, offset, from, pos);
}

int ReadOnlyFileSystem::Size(FileHandle h, int64_t* size) {
  Copy* f = Find(h);
  if (f == nullptr) return dos::kInvalidHandle;
  *size = static_cast<int64_t>(f->bytes.size());
  return dos::kOk;
}

int ReadOnlyFileSystem::Close(FileHandle h) {
  return copies_.erase(h) ? dos::kOk : dos::kInvalidHandle;
}

}  // namespace platform::batch
