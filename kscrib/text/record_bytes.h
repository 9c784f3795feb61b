// Little-endian words and length-prefixed strings in fixed record fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kscrib {

inline void PutWord(uint8_t* out, int at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline uint16_t GetWord(const uint8_t* in, int at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
inline int16_t GetInt(const uint8_t* in, int at) { return static_cast<int16_t>(GetWord(in, at)); }

// A length byte and max characters; the unused part is written as zeros. A damaged length
// reads as the field's maximum.
inline void PutString(uint8_t* out, int at, std::string_view s, int max) {
  const int n = std::min<int>(static_cast<int>(s.size()), max);
  out[at] = static_cast<uint8_t>(n);
  for (int i = 0; i < max; ++i) out[at + 1 + i] = i < n ? static_cast<uint8_t>(s[i]) : 0;
}
inline std::string GetString(const uint8_t* in, int at, int max) {
  const int n = std::min<int>(in[at], max);
  return std::string(reinterpret_cast<const char*>(in + at + 1), n);
}

}  // namespace kscrib
