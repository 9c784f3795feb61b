/*
 * Keeps each distinct line once in a pool file and finds it again through a short hash key in an
 * index common to both pools. FindOrAddLine creates a line as owned and marks it shared when the
 * same text is found again. ReleaseTextLine deletes owned lines and leaves shared ones, since
 * other records may refer to them. Record and index entry are added and removed together.
 */
#include "kscrib/textlines/text_line.h"

#include <algorithm>
#include <vector>


namespace kscrib {

void EncodeTextLine(const TextLineRecord& record, PoolKind kind, uint8_t* out) {
  int length = PoolRecordLength(kind);
  // The buffer may still hold another record, as it can in FindOrAddLine, so it is cleared to keep
  // old text out of the unused tail.
  std::fill(out, out + length, uint8_t{0});
  out[0] = uint8_t(record.status);
  out[1] = uint8_t(record.status >> 8);
  out[2] = record.owner;
  size_t n = std::min(record.text.size(), size_t(PoolMaxText(kind)));
  out[3] = uint8_t(n);
  std::copy_n(record.text.data(), n, out + 4);
}

TextLineRecord DecodeTextLine(const uint8_t* in, PoolKind kind) {
  TextLineRecord record;
  record.status = uint16_t(in[0] | (in[1] << 8));
  record.owner = in[2];
  // The limit keeps a damaged length byte from reading past the record: 4 + 60 = 64 bytes, or 4 +
  // 20 = 24.
  size_t n = std::min(size_t(in[3]), size_t(PoolMaxText(kind)));
  record.text.assign(reinterpret_cast<const char*>(in + 4), n);
  return record;
}

// "Ab" gives 1 * 1 + 2 * 2 = 5, so its key value is 0x0005 in the county pool and 0x8005 in the
// line pool. Different texts can meet: "C" and "AA" both give 3.
uint16_t LineHash(std::string_view text, PoolKind kind) {
  uint16_t h = 0;
  uint16_t place = 0;
  for (char ch : text) {
    char c = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
    // Skipped characters don't advance the place, so blanks, digits and punctuation leave the key
    // unchanged.
    if (c < 'A' || c > 'Z') continue;
    ++place;
    h = uint16_t(h + uint16_t((c - 64) * place));
  }
  // Twenty letters Z sum to 26 * 210 = 5460, so a county name within its maximum can't reach the
  // top bit by itself.
  if (kind != kCountyPool) h |= 0x8000;
  return h;
}

std::string LineKey(std::string_view text, PoolKind kind) {
  uint16_t h = LineHash(text, kind);
  return std::string{char(h >> 8), char(h & 0xFF)};
}

PoolKind PoolKindOf(RecordFile& pool) {
  return pool.RecordLength() == kCountyPoolRecordLength ? kCountyPool : kLinePool;
}

namespace {

// A record buffer of the pool's own length, never shorter than the pool layout.
std::vector<uint8_t> RecordBuffer(RecordFile& pool, PoolKind kind) {
  // Get and Put work with the file's record length and the encoder with the layout's, so the
  // buffer has to hold the larger.
  return std::vector<uint8_t>(size_t(std::max(pool.RecordLength(), PoolRecordLength(kind))), 0);
}

}  // namespace

// An invalid reference leaves *record untouched; a deleted one fills it and still returns false.
bool TextLinePools::ReadLine(RecordFile& pool, uint16_t reference, TextLineRecord* record) {
  if (!pool.ValidRecordNumber(reference)) return false;
  PoolKind kind = PoolKindOf(pool);
  std::vector<uint8_t> buf = RecordBuffer(pool, kind);
  pool.Get(reference, buf.data());
  *record = DecodeTextLine(buf.data(), kind);
  return record->InUse();
}

std::string TextLinePools::LineText(RecordFile& pool, uint16_t reference) {
  TextLineRecord record;
  return ReadLine(pool, reference, &record) ? record.text : std::string();
}

uint16_t TextLinePools::FindOrAddLine(RecordFile& pool, PoolKind kind, std::string_view text,
                                      bool* added) {
  std::string key = LineKey(text, kind);
  std::vector<uint8_t> buf = RecordBuffer(pool, kind);
  int data = 0;
  std::string found = key;
  // One index search, then one record read per line that shares the key. An entry whose
  // record is gone or holds another text is passed by.
  for (bool ok = index_.FindExact(data, key); ok && found == key;
       ok = index_.Next(data, found)) {
    if (!pool.ValidRecordNumber(data)) continue;
    pool.Get(data, buf.data());
    TextLineRecord record = DecodeTextLine(buf.data(), kind);
    // The key ignores case and punctuation, so the full text decides: "York" and "york" share a
    // key but are two lines.
    if (!record.InUse() || record.text != text) continue;
    // Someone may already refer to this line, so from now on no single field may delete it.
    record.owner = 0;
    EncodeTextLine(record, kind, buf.data());
    pool.Put(data, buf.data());
    *added = false;
    return uint16_t(data);
  }
  TextLineRecord record{0, 1, std::string(text)};
  EncodeTextLine(record, kind, buf.data());
  // The record comes first because the index entry needs its number.
  int number = pool.Add(buf.data());
  index_.AddKey(number, key);
  *added = true;
  return uint16_t(number);
}

void TextLinePools::ReleaseTextLine(RecordFile& pool, uint16_t reference, PoolKind kind) {
  if (!pool.ValidRecordNumber(reference)) return;
  std::vector<uint8_t> buf = RecordBuffer(pool, kind);
  pool.Get(reference, buf.data());
  TextLineRecord record = DecodeTextLine(buf.data(), kind);
  // A line already deleted is left alone, so releasing the same reference twice does no harm.
  if (!record.InUse() || record.Shared()) return;
  // The key is rebuilt from the stored text, and the number picks the right entry among
  // duplicates.
  std::string key = LineKey(record.text, kind);
  pool.Delete(reference);
  int data = reference;
  index_.DeleteKey(data, key);
}

}  // namespace kscrib
