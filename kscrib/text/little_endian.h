// The little-endian numbers of the files: 16-bit words, read unsigned or signed, and the
// 24-bit numbers of the sort records. at is the byte offset of the number in the record.
#pragma once

#include <cstdint>

namespace kscrib {

inline uint16_t GetWord(const uint8_t* in, int at = 0) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
inline int16_t GetInt(const uint8_t* in, int at = 0) {
  return static_cast<int16_t>(GetWord(in, at));
}
// Writes the low 16 bits of v (a negative number as its two's complement).
inline void PutWord(uint8_t* out, int at, int v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void PutWord(uint8_t* out, int v) { PutWord(out, 0, v); }
inline uint32_t GetThree(const uint8_t* in, int at = 0) {
  return in[at] | (in[at + 1] << 8) | (static_cast<uint32_t>(in[at + 2]) << 16);
}
inline void PutThree(uint8_t* out, int at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  out[at + 2] = static_cast<uint8_t>((v >> 16) & 0xFF);
}

}  // namespace kscrib
