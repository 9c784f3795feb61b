// Index pages in memory and on disk.
//
// Page on disk: record n >= 1 of an index file, RecLen = 163 + 32 * KeyLen bytes.
//
//   offset                 width   field
//   0                      1       items on page, 0..32
//   1                      2       backward page reference: keys below item 1 (0 in a leaf)
//   3 + (i-1)*(KeyLen+5)   2       item i: data reference (record number in the data file)
//   5 + (i-1)*(KeyLen+5)   2       item i: page reference: keys between item i and i+1
//   7 + (i-1)*(KeyLen+5)   1       item i: key length
//   8 + (i-1)*(KeyLen+5)   KeyLen  item i: key bytes (beyond the key length: not interpreted)
//
// Integers are 16-bit signed little-endian. Items beyond the count are not interpreted. With
// KeyLen 15 an item takes its full in-memory 20 bytes; shorter keys pack each item to
// KeyLen + 5 bytes, so a page of a 2-character index is 227 bytes.
//
// Record 0 is the record-file header (see data_file.h) with Int1 = the root page number
// (0 for an empty tree). Free pages are in the record-file free list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kscrib {

inline constexpr int kPageItems = 32;  // items a page holds
inline constexpr int kOrder = 16;      // fewest items in a page other than the root
inline constexpr int kMaxKeyLen = 15;

inline constexpr int PageRecLen(int keyLen) { return 163 + kPageItems * keyLen; }

struct Item {
  int16_t data = 0;  // data reference
  int16_t page = 0;  // page reference
  uint8_t len = 0;   // key length as stored
  std::array<uint8_t, kMaxKeyLen> key{};

  std::string_view Key(int keyLen) const {
    return {reinterpret_cast<const char*>(key.data()), static_cast<size_t>(len < keyLen ? len : keyLen)};
  }
  void SetKey(std::string_view k);  // cut to 15 characters
};

struct Page {
  uint8_t count = 0;
  int16_t back = 0;  // backward page reference
  // items[1..32] are the page's items; items[0] is unused so that positions read as 1-based.
  std::array<Item, kPageItems + 1> items{};

  // The page holding the keys after item r (the backward reference for r = 0).
  int16_t Ref(int r) const { return r == 0 ? back : items[r].page; }
  void SetRef(int r, int16_t p) {
    if (r == 0) back = p; else items[r].page = p;
  }
  bool Leaf() const { return back == 0; }
};

// Packs page into out (PageRecLen(keyLen) bytes).
void PackPage(const Page& page, int keyLen, uint8_t* out);
// Unpacks a page; false when it is damaged (more than 32 items, or a key longer than keyLen
// among the counted items).
bool UnpackPage(const uint8_t* in, int keyLen, Page* page);

}  // namespace kscrib
