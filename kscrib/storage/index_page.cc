/*
 * Copies index pages between the in-memory Page, whose keys are fixed 15-byte arrays, and the
 * packed disk record. PackPage and UnpackPage walk the same offsets, so a change to one needs the
 * same change in the other. keyLen must lie in 0..15, because both copy that many bytes from or to
 * the key array.
 */
#include "kscrib/storage/index_page.h"

#include <algorithm>
#include <cstring>

#include "kscrib/text/little_endian.h"

namespace kscrib {

void Item::SetKey(std::string_view k) {
  len = static_cast<uint8_t>(std::min<size_t>(k.size(), kMaxKeyLen));
  key.fill(0);
  std::memcpy(key.data(), k.data(), len);
}

void PackPage(const Page& page, int keyLen, uint8_t* out) {
  std::memset(out, 0, static_cast<size_t>(PageRecLen(keyLen)));
  out[0] = page.count;
  PutWord(out + 1, page.back);
  for (int i = 1; i <= kPageItems; ++i) {
    // With keyLen 2 an item takes 7 bytes: item 2 starts at 10, item 32 at 220, ending the
    // 227-byte record.
    uint8_t* p = out + 3 + (i - 1) * (keyLen + 5);
    const Item& it = page.items[i];
    PutWord(p, it.data);
    PutWord(p + 2, it.page);
    p[4] = it.len;
    std::memcpy(p + 5, it.key.data(), static_cast<size_t>(keyLen));
  }
}

bool UnpackPage(const uint8_t* in, int keyLen, Page* page) {
  page->count = in[0];
  page->back = GetInt(in + 1);
  for (int i = 1; i <= kPageItems; ++i) {
    const uint8_t* p = in + 3 + (i - 1) * (keyLen + 5);
    Item& it = page->items[i];
    it.data = GetInt(p);
    it.page = GetInt(p + 2);
    it.len = p[4];
    it.key.fill(0);
    std::memcpy(it.key.data(), p + 5, static_cast<size_t>(keyLen));
  }
  if (page->count > kPageItems) return false;
  for (int i = 1; i <= page->count; ++i) {
    if (page->items[i].len > keyLen) return false;
  }
  return true;
}

}  // namespace kscrib
