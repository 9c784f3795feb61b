// Folder kscrib/events/: the text-line pool records (library kscrib_textline_records) below
// the text-line field of the forms (library kscrib_textlines, text_line_field.h).
//
// The shared text-line pools: places, counties, occupations and other lines that recur in
// many records are kept once and referred to by record number (0 = none).
//
//   PNOTES.DAT  the line pool, 64-byte records, lines of up to 60 characters
//   COUNTY.DAT  the county pool, 24-byte records, names of up to 20 characters
//               (also home of the text dates, which have their own layout; see
//               county_text_dates.h)
//
// TextLineRecord, one record of a pool file:
//
//   offset  width              field
//   0       2                  status word of the record file (0 = in use)
//   2       1                  owner flag: 1 = created by one field and owned by it alone;
//                              0 = found again by another field, shared for good
//   3       61 (line pool)     length byte and up to 60 characters
//           21 (county pool)   length byte and up to 20 characters
//
// PNotes.IXN indexes both pools: key = LineKey(text, kind) (2 characters, duplicates
// allowed), data reference = the record number in its pool. Line-pool keys have the top bit
// set and county keys never do, so the pools cannot meet in the index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kscrib/storage/record_file.h"

namespace kscrib {


// Pool kinds as the callers pass them.
using PoolKind = uint8_t;
inline constexpr PoolKind kLinePool = 0;
inline constexpr PoolKind kCountyPool = 1;

inline constexpr int kLinePoolRecordLength = 64;
inline constexpr int kCountyPoolRecordLength = 24;
inline constexpr int kLinePoolMaxText = 60;
inline constexpr int kCountyPoolMaxText = 20;

inline constexpr int PoolRecordLength(PoolKind kind) {
  return kind == kCountyPool ? kCountyPoolRecordLength : kLinePoolRecordLength;
}
inline constexpr int PoolMaxText(PoolKind kind) {
  return kind == kCountyPool ? kCountyPoolMaxText : kLinePoolMaxText;
}

struct TextLineRecord {
  uint16_t status = 0;  // 0 = in use
  uint8_t owner = 1;    // 1 = owned by one field, 0 = shared
  std::string text;

  bool InUse() const { return status == 0; }
  bool Shared() const { return owner == 0; }
};

// out and in hold PoolRecordLength(kind) bytes. The text is cut to the pool's maximum; a
// damaged length byte reads as the maximum.
void EncodeTextLine(const TextLineRecord& record, PoolKind kind, uint8_t* out);
TextLineRecord DecodeTextLine(const uint8_t* in, PoolKind kind);

// The 2-character key of a text: the letters A-Z after upper-casing a-z, each weighted by
// its place (from 1), summed in 16 bits; the line pool sets the top bit. High byte first.
uint16_t LineHash(std::string_view text, PoolKind kind);
std::string LineKey(std::string_view text, PoolKind kind);

// The kind of a pool file, told by its record length.
PoolKind PoolKindOf(RecordFile& pool);

// The pools' operations over PNotes.IXN.
class TextLinePools {
 public:
  explicit TextLinePools(KeyIndex& index) : index_(index) {}

  // The record a reference names, when it is a valid record number of the pool and the
  // record is in use.
  bool ReadLine(RecordFile& pool, uint16_t reference, TextLineRecord* record);
  // Its text, or empty for no line.
  std::string LineText(RecordFile& pool, uint16_t reference);
  // The record of text in the pool (found by its key, compared case-sensitively), or a new
  // owned record with its index entry. *added tells which.
  uint16_t FindOrAddLine(RecordFile& pool, PoolKind kind, std::string_view text, bool* added);
  // Gives up the line of a reference being cleared or whose record is deleted: an owned
  // line is deleted with its index entry; a shared line stays for good.
  void ReleaseTextLine(RecordFile& pool, uint16_t reference, PoolKind kind);

 private:
  KeyIndex& index_;
};

}  // namespace kscrib
