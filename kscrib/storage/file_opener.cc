/*
 * Opens, reads and writes record files and text files through a FileSystem, and passes each result
 * code through Keep so that Result() repeats the last one. The state of an open file lives in the
 * caller's variable, not in FileOpener. An open call fills that variable in, the other calls
 * refuse it when it has no handle, and closing clears the handle. Text is read through a buffer in
 * the variable, which ReadLine consumes and Fill refills.
 */
#include "kscrib/storage/file_opener.h"

#include "platform/dos_error.h"

namespace kscrib {

namespace {
constexpr int kInvalidFunction = 1;  // an opener mode that does not exist
constexpr char kCtrlZ = 0x1A;        // the end-of-file mark of DOS text files
constexpr size_t kTextBlock = 512;
}  // namespace

int FileOpener::OpenRecordFile(RecordFileVar& f, const std::string& name, int recLen, int mode) {
  // The variable is overwritten without closing anything, so a file still open in it must be
  // closed first.
  f.name = name;
  f.recLen = recLen;
  f.handle = platform::kNoHandle;
  switch (mode) {
    case 1:
      return Keep(fs_.Create(name, &f.handle));
    case 2:
      return Keep(fs_.Open(name, platform::Access::kReadWrite, &f.handle));
    case 4:
      return Keep(fs_.Erase(name));
    default:
      return Keep(kInvalidFunction);
  }
}

int FileOpener::OpenTextFile(TextFileVar& f, const std::string& name, int mode) {
  f.name = name;
  f.handle = platform::kNoHandle;
  f.buffer.clear();
  f.pos = 0;
  f.atEnd = false;
  switch (mode) {
    case 1:
      f.forWriting = true;
      return Keep(fs_.Create(name, &f.handle));
    case 2:
      f.forWriting = false;
      return Keep(fs_.Open(name, platform::Access::kRead, &f.handle));
    case 3: {
      f.forWriting = true;
      // Read access is needed as well as write access, because the last byte is read back below.
      int rc = fs_.Open(name, platform::Access::kReadWrite, &f.handle);
      if (rc != 0) return Keep(rc);
      int64_t size = 0, pos = 0;
      rc = fs_.Size(f.handle, &size);
      if (rc == 0 && size > 0) {
        // Text written after a Ctrl-Z would be invisible to readers: write over the mark.
        rc = fs_.Seek(f.handle, size - 1, platform::SeekFrom::kStart, &pos);
        char last = 0;
        size_t got = 0;
        if (rc == 0) rc = fs_.Read(f.handle, &last, 1, &got);
        // A file of 10 text bytes and a Ctrl-Z has size 11. Byte 10 is the mark, so size becomes
        // 10 and the next write lands on it. An empty file skips this check.
        if (rc == 0 && got == 1 && last == kCtrlZ) size -= 1;
      }
      if (rc == 0) rc = fs_.Seek(f.handle, size, platform::SeekFrom::kStart, &pos);
      // A failed append leaves no open handle, and rc still holds the first error, not the result
      // of Close.
      if (rc != 0) {
        fs_.Close(f.handle);
        f.handle = platform::kNoHandle;
      }
      return Keep(rc);
    }
    case 4:
      return Keep(fs_.Erase(name));
    default:
      return Keep(kInvalidFunction);
  }
}

int FileOpener::ReadRecord(RecordFileVar& f, int n, uint8_t* dst) {
  if (f.handle == platform::kNoHandle) return Keep(platform::dos::kFileNotOpen);
  if (n < 0 || f.recLen <= 0) return Keep(platform::dos::kDiskReadError);
  int64_t pos = 0;
  // The product is taken in 64 bits, since a large n times recLen may not fit an int.
  int rc = fs_.Seek(f.handle, int64_t{n} * f.recLen, platform::SeekFrom::kStart, &pos);
  if (rc != 0) return Keep(rc);
  size_t got = 0;
  rc = fs_.Read(f.handle, dst, static_cast<size_t>(f.recLen), &got);
  if (rc != 0) return Keep(rc);
  // A record that is cut off by the end of the file, or lies past it, counts as a read error.
  return Keep(got == static_cast<size_t>(f.recLen) ? 0 : platform::dos::kDiskReadError);
}

int FileOpener::WriteRecord(RecordFileVar& f, int n, const uint8_t* src) {
  if (f.handle == platform::kNoHandle) return Keep(platform::dos::kFileNotOpen);
  if (n < 0 || f.recLen <= 0) return Keep(platform::dos::kDiskWriteError);
  int64_t pos = 0;
  int rc = fs_.Seek(f.handle, int64_t{n} * f.recLen, platform::SeekFrom::kStart, &pos);
  if (rc != 0) return Keep(rc);
  return Keep(fs_.Write(f.handle, src, static_cast<size_t>(f.recLen)));
}

int FileOpener::RecordCount(RecordFileVar& f, int* count) {
  *count = 0;
  if (f.handle == platform::kNoHandle) return Keep(platform::dos::kFileNotOpen);
  if (f.recLen <= 0) return Keep(platform::dos::kDiskReadError);
  int64_t size = 0;
  int rc = fs_.Size(f.handle, &size);
  if (rc != 0) return Keep(rc);
  if (size % f.recLen != 0) return Keep(platform::dos::kDiskReadError);
  *count = static_cast<int>(size / f.recLen);
  return Keep(0);
}

int FileOpener::Close(RecordFileVar& f) {
  if (f.handle == platform::kNoHandle) return Keep(platform::dos::kFileNotOpen);
  int rc = fs_.Close(f.handle);
  // The handle is cleared even when closing failed, so a second Close reports kFileNotOpen.
  f.handle = platform::kNoHandle;
  return Keep(rc);
}

int FileOpener::WriteText(TextFileVar& f, std::string_view bytes) {
  if (f.handle == platform::kNoHandle || !f.forWriting) return Keep(platform::dos::kFileNotOpen);
  if (bytes.empty()) return Keep(0);
  return Keep(fs_.Write(f.handle, bytes.data(), bytes.size()));
}

int FileOpener::WriteLine(TextFileVar& f, std::string_view line) {
  std::string withEnd(line);
  withEnd += "\r\n";
  return WriteText(f, withEnd);
}

int FileOpener::Fill(TextFileVar& f) {
  // Drops the bytes already handed out. ReadLine calls this only when the buffer is used up, so
  // the buffer never grows beyond one block.
  if (f.pos > 0) {
    f.buffer.erase(0, f.pos);
    f.pos = 0;
  }
  char block[kTextBlock];
  size_t got = 0;
  int rc = fs_.Read(f.handle, block, sizeof block, &got);
  if (rc != 0) return rc;
  // Only a read of zero bytes marks the end; a block that is merely short does not.
  if (got == 0) f.atEnd = true;
  f.buffer.append(block, got);
  return 0;
}

int FileOpener::ReadLine(TextFileVar& f, std::string* line, bool* eof) {
  line->clear();
  *eof = false;
  if (f.handle == platform::kNoHandle || f.forWriting) return Keep(platform::dos::kFileNotOpen);
  bool any = false;
  for (;;) {
    if (f.pos >= f.buffer.size()) {
      if (f.atEnd) break;
      int rc = Fill(f);
      if (rc != 0) return Keep(rc);
      continue;
    }
    char c = f.buffer[f.pos];
    if (c == kCtrlZ) {
      // Everything after the mark is not part of the text.
      f.buffer.resize(f.pos);
      // With the buffer cut at the mark and atEnd set, the next call finds nothing to read and
      // reports the end of the file.
      f.atEnd = true;
      break;
    }
    ++f.pos;
    // Line ends count too, so an empty line is not taken for the end of the file. A last line
    // without a line end is still returned, and only the call after it sets *eof.
    any = true;
    if (c == '\n') return Keep(0);
    if (c == '\r') {
      // The LF of a CR LF pair may be the first byte of the next block. Without this refill it
      // would be read later as an extra empty line.
      if (f.pos >= f.buffer.size() && !f.atEnd) {
        int rc = Fill(f);
        if (rc != 0) return Keep(rc);
      }
      if (f.pos < f.buffer.size() && f.buffer[f.pos] == '\n') ++f.pos;
      return Keep(0);
    }
    line->push_back(c);
  }
  *eof = !any;
  return Keep(0);
}

int FileOpener::Close(TextFileVar& f) {
  if (f.handle == platform::kNoHandle) return Keep(platform::dos::kFileNotOpen);
  int rc = fs_.Close(f.handle);
  f.handle = platform::kNoHandle;
  f.buffer.clear();
  f.pos = 0;
  f.atEnd = false;
  return Keep(rc);
}

}  // namespace kscrib
