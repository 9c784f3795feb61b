/*
 * Keeps an undo log of old file lengths and old record bytes, and plays it back when the directory
 * is next opened. SaveLength and SaveRecord build a checksummed entry and append it, and Clear
 * cuts the log to nothing at a commit. OpenAndRecover reads what is left, takes the whole entries
 * from Parse and has RollBack apply them. The handle, the empty flag and the epoch tie these calls
 * together; without an open handle, saving reports success and does nothing.
 */
#include "kscrib/storage/journal.h"

#include <map>

#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr size_t kFixedBytes = 1 + 1 + 4 + 2 + 4;  // kind, name length, value, count, checksum

// Each byte is xored in before the multiplication, which wraps at 32 bits. A different constant or
// order would make Parse reject the entries of a journal already on disk.
uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 16777619u;
  }
  return h;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The layout has one byte for the name's length, two for len and four for value, so an entry holds
// a name of at most 255 bytes and at most 65535 data bytes. The checksum goes in last because it
// covers everything before it.
std::vector<uint8_t> MakeEntry(char kind, const std::string& file, int64_t value,
                               const uint8_t* data, size_t len) {
  std::vector<uint8_t> e;
  e.reserve(kFixedBytes + file.size() + len);
  e.push_back(static_cast<uint8_t>(kind));
  e.push_back(static_cast<uint8_t>(file.size()));
  e.insert(e.end(), file.begin(), file.end());
  Put32(e, static_cast<uint32_t>(value));
  e.push_back(static_cast<uint8_t>(len & 0xFF));
  e.push_back(static_cast<uint8_t>(len >> 8));
  if (len > 0) e.insert(e.end(), data, data + len);
  Put32(e, Fnv1a(e.data(), e.size()));
  return e;
}

}  // namespace

Journal::~Journal() {
  if (handle_ != platform::kNoHandle) fs_.Close(handle_);
}

std::string Journal::BaseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::vector<Journal::Entry> Journal::Parse(const std::vector<uint8_t>& image) {
  std::vector<Entry> entries;
  size_t at = 0;
  // An entry is taken only when all of it fits, so at never passes the image's size and the
  // subtraction cannot wrap.
  while (image.size() - at >= kFixedBytes) {
    const uint8_t* p = image.data() + at;
    const char kind = static_cast<char>(p[0]);
    const size_t nameLen = p[1];
    if ((kind != 'L' && kind != 'R') || nameLen == 0) break;
    // The name must be known to fit before the count behind it is read: with a name of 8 bytes the
    // count is at offsets 14 and 15.
    if (image.size() - at < kFixedBytes + nameLen) break;
    const size_t count = static_cast<size_t>(p[6 + nameLen]) | static_cast<size_t>(p[7 + nameLen]) << 8;
    const size_t whole = kFixedBytes + nameLen + count;
    if (image.size() - at < whole) break;
    if (Fnv1a(p, whole - 4) != Get32(p + whole - 4)) break;
    Entry e;
    e.kind = kind;
    e.file.assign(reinterpret_cast<const char*>(p + 2), nameLen);
    e.value = Get32(p + 2 + nameLen);
    e.bytes.assign(p + 8 + nameLen, p + 8 + nameLen + count);
    // A name that leaves the data directory is not one this program wrote.
    if (e.file.find_first_of("/\\") != std::string::npos || e.file == "." || e.file == "..") break;
    entries.push_back(std::move(e));
    at += whole;
  }
  return entries;
}

int Journal::RollBack(const std::string& dir, const std::vector<Entry>& entries) {
  std::map<std::string, platform::FileHandle> open;
  int restored = 0;
  int rc = platform::dos::kOk;
  std::string failed;
  // Newest first matters when a record was saved more than once: the oldest bytes are written last
  // and win.
  for (auto it = entries.rbegin(); it != entries.rend() && rc == platform::dos::kOk; ++it) {
    const std::string path = dir + it->file;
    auto h = open.find(path);
    if (h == open.end()) {
      platform::FileHandle fh = platform::kNoHandle;
      rc = fs_.Open(path, platform::Access::kReadWrite, &fh);
      // A file that is gone has nothing left to put back.
      if (rc == platform::dos::kFileNotFound) {
        rc = platform::dos::kOk;
        continue;
      }
      if (rc != platform::dos::kOk) {
        failed = path;
        break;
      }
      h = open.emplace(path, fh).first;
    }
    if (it->kind == 'L') {
      int64_t size = 0;
      rc = fs_.Size(h->second, &size);
      // A file is only ever cut, not extended. With a saved length of 1000 and a size of 1200 it
      // goes back to 1000; at 900 it is left alone.
      if (rc == platform::dos::kOk && size > it->value) {
        rc = fs_.Truncate(h->second, it->value);
        ++restored;  // records added since the commit are taken away again
      }
    } else {
      rc = fs_.Seek(h->second, it->value, platform::SeekFrom::kStart, nullptr);
      if (rc == platform::dos::kOk) rc = fs_.Write(h->second, it->bytes.data(), it->bytes.size());
      ++restored;
    }
    if (rc != platform::dos::kOk) failed = path;
  }
  // Each handle is closed even after a failure, but committing stops at the first error. The
  // commit has to come before the journal is emptied, or the restored bytes could be lost with
  // nothing left to restore them from.
  for (auto& [path, fh] : open) {
    if (rc == platform::dos::kOk) {
      rc = fs_.Commit(fh);
      if (rc != platform::dos::kOk) failed = path;
    }
    fs_.Close(fh);
  }
  if (rc != platform::dos::kOk) throw FatalIoError{rc, failed, 0};
  return restored;
}

int Journal::OpenAndRecover(const std::string& dataDir) {
  Close();
  dir_ = dataDir;
  const std::string path = dataDir + kJournalFile;
  int restored = 0;
  platform::FileHandle h = platform::kNoHandle;
  if (fs_.Open(path, platform::Access::kReadWrite, &h) == platform::dos::kOk) {
    std::vector<uint8_t> image;
    int64_t size = 0;
    if (fs_.Size(h, &size) == platform::dos::kOk && size > 0) {
      image.resize(static_cast<size_t>(size));
      size_t got = 0;
      fs_.Read(h, image.data(), image.size(), &got);
      image.resize(got);
    }
    if (!image.empty()) {
      restored = RollBack(dataDir, Parse(image));
      // This is reached only when RollBack has returned normally. If it throws, the entries stay
      // in the journal, and applying them again at the next opening writes the same old bytes.
      int rc = fs_.Truncate(h, 0);
      if (rc == platform::dos::kOk) rc = fs_.Commit(h);
      if (rc != platform::dos::kOk) {
        fs_.Close(h);
        throw FatalIoError{rc, path, 0};
      }
    }
  } else if (fs_.Create(path, &h) != platform::dos::kOk) {
    return 0;  // a directory we may not write in: the database opens read-only anyway
  }
  handle_ = h;
  empty_ = true;
  ++epoch_;
  return restored;
}

void Journal::Close() {
  if (handle_ == platform::kNoHandle) return;
  fs_.Close(handle_);
  handle_ = platform::kNoHandle;
  ++epoch_;
}

// A closed journal counts as success, so a database without one can still be written. Seeking to
// the end each time keeps entries in the order they were saved, which RollBack depends on.
int Journal::Append(const std::vector<uint8_t>& entry) {
  if (handle_ == platform::kNoHandle) return platform::dos::kOk;
  int rc = fs_.Seek(handle_, 0, platform::SeekFrom::kEnd, nullptr);
  if (rc == platform::dos::kOk) rc = fs_.Write(handle_, entry.data(), entry.size());
  if (rc == platform::dos::kOk && sync_) rc = fs_.Commit(handle_);
  if (rc == platform::dos::kOk) {
    empty_ = false;
    bytesWritten_ += static_cast<int64_t>(entry.size());
  }
  return rc;
}

int Journal::SaveLength(const std::string& file, int64_t bytes) {
  return Append(MakeEntry('L', BaseName(file), bytes, nullptr, 0));
}

int Journal::SaveRecord(const std::string& file, int64_t offset, const uint8_t* data,
                        size_t len) {
  return Append(MakeEntry('R', BaseName(file), offset, data, len));
}

int Journal::Clear() {
  // The epoch moves before the early return, so a commit is noticed by the files even when the
  // journal is closed or has no entries.
  ++epoch_;
  if (handle_ == platform::kNoHandle || empty_) return platform::dos::kOk;
  int rc = fs_.Truncate(handle_, 0);
  if (rc == platform::dos::kOk && sync_) rc = fs_.Commit(handle_);
  if (rc == platform::dos::kOk) empty_ = true;
  return rc;
}

}  // namespace kscrib
