/*
 * Converts pool lines to and from fixed-length records and derives their index keys from the
 * letters alone. Both directions limit the text to the pool's maximum.
 */
#include "kscrib/events/text_line.h"

#include <algorithm>

namespace kscrib {

void EncodeTextLine(const TextLineRecord& record, PoolKind kind, uint8_t* out) {
  int length = PoolRecordLength(kind);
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
  size_t n = std::min(size_t(in[3]), size_t(PoolMaxText(kind)));
  record.text.assign(reinterpret_cast<const char*>(in + 4), n);
  return record;
}

uint16_t LineHash(std::string_view text, PoolKind kind) {
  uint16_t h = 0;
  uint16_t place = 0;
  for (char ch : text) {
    char c = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
    if (c < 'A' || c > 'Z') continue;
    // Only letters take a place: "1 Bo" gives 2*1 + 15*2 = 32, just like "Bo".
    ++place;
    h = uint16_t(h + uint16_t((c - 64) * place));
  }
  // The top bit keeps the keys of the two pools apart.
  if (kind != kCountyPool) h |= 0x8000;
  return h;
}

std::string LineKey(std::string_view text, PoolKind kind) {
  uint16_t h = LineHash(text, kind);
  // High byte first, so keys compared as unsigned bytes sort by hash value.
  return std::string{char(h >> 8), char(h & 0xFF)};
}

}  // namespace kscrib
