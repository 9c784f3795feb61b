/*
 * Translates between the raw bytes of the configuration records and the structs that hold their
 * values. Decoders build a fresh struct; encoders write only the fields they know, so the caller
 * supplies an area that already holds the other bytes, either read earlier or zeroed. Strings pass
 * through GetString and PutString, and the settings block is driven by three tables that both
 * directions share. Numbers are taken as stored; CorrectWidths is a separate step for the caller.
 */
#include "kscrib/settings/config_layout.h"

#include <algorithm>

namespace kscrib {

std::string GetString(const uint8_t* field, int fieldSize) {
  // The length byte comes from the file and may exceed the field: 200 in a 61-byte field yields 60
  // characters.
  int len = std::min<int>(field[0], fieldSize - 1);
  // Built by count rather than up to a terminator, so a zero character inside the text survives,
  // such as the separator in a default lastEditedName.
  return std::string(reinterpret_cast<const char*>(field + 1), static_cast<size_t>(len));
}

// Text of 70 characters in a 61-byte field is stored as its first 60. Writing "AB" over "WXYZ"
// leaves the bytes 2, A, B, Y, Z, and the length byte alone hides the old tail. A field must have
// 1 to 256 bytes for the length to fit its byte; the largest used here has 128.
void PutString(uint8_t* field, int fieldSize, const std::string& text) {
  int len = std::min<int>(static_cast<int>(text.size()), fieldSize - 1);
  field[0] = static_cast<uint8_t>(len);
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), len, field + 1);
}

// ---- record 0 ----
namespace {
constexpr int kDirectoryOffset = kColourEntryCount;  // 18
// One byte more than the longest text, for the length byte.
constexpr int kDirectoryField = kMaxDataDirectory + 1;
}  // namespace

ColourRecord DecodeColourRecord(const uint8_t* record) {
  ColourRecord r;
  // Entry e sits in byte e - 1, so entry 18 comes from byte 17; element 0 has no byte in the file
  // and stays zero.
  for (int e = 1; e <= kColourEntryCount; ++e) r.colours[e] = record[e - 1];
  r.dataDirectory = GetString(record + kDirectoryOffset, kDirectoryField);
  return r;
}

void EncodeColourRecord(const ColourRecord& in, uint8_t* record) {
  for (int e = 1; e <= kColourEntryCount; ++e) record[e - 1] = in.colours[e];
  PutString(record + kDirectoryOffset, kDirectoryField, in.dataDirectory);
}

// ---- records 1-2 ----
PrinterRecord DecodePrinterRecord(const uint8_t* area) {
  PrinterRecord r;
  // The area must hold both records back to back: string 10 occupies bytes 124 to 131 and so
  // crosses the record boundary at 128.
  for (int i = 1; i <= kControlStringCount; ++i)
    r.controls[i] = GetString(area + kControlStringFields[i].offset, kControlStringFields[i].size);
  r.geometry.normalWidth = GetWord(area + kNormalWidthOffset);
  r.geometry.normalMargin = GetWord(area + kNormalMarginOffset);
  r.geometry.compressedWidth = GetWord(area + kCompressedWidthOffset);
  r.geometry.compressedMargin = GetWord(area + kCompressedMarginOffset);
  r.geometry.linesPerPage6 = GetWord(area + kLinesPerPage6Offset);
  r.geometry.linesPerPage8 = GetWord(area + kLinesPerPage8Offset);
  return r;
}

void EncodePrinterRecord(const PrinterRecord& in, uint8_t* area) {
  for (int i = 1; i <= kControlStringCount; ++i)
    PutString(area + kControlStringFields[i].offset, kControlStringFields[i].size, in.controls[i]);
  // The casts keep the low 16 bits, so a value outside 0 to 65535 does not come back as it was.
  PutWord(area + kNormalWidthOffset, static_cast<uint16_t>(in.geometry.normalWidth));
  PutWord(area + kNormalMarginOffset, static_cast<uint16_t>(in.geometry.normalMargin));
  PutWord(area + kCompressedWidthOffset, static_cast<uint16_t>(in.geometry.compressedWidth));
  PutWord(area + kCompressedMarginOffset, static_cast<uint16_t>(in.geometry.compressedMargin));
  PutWord(area + kLinesPerPage6Offset, static_cast<uint16_t>(in.geometry.linesPerPage6));
  PutWord(area + kLinesPerPage8Offset, static_cast<uint16_t>(in.geometry.linesPerPage8));
}

// Width and margin are replaced as a pair, since it is their difference that must suffice. With
// margin 5, a normal width of 85 stays and 84 becomes 95. The fields are signed, so a margin
// larger than its width gives a negative difference and is corrected too.
void CorrectWidths(PrinterGeometry& g) {
  if (g.normalWidth - g.normalMargin < 80) {
    g.normalWidth = 95;
    g.normalMargin = 5;
  }
  // Tested independently of the normal pair; the replacement leaves 127 columns, so a second call
  // changes nothing.
  if (g.compressedWidth - g.compressedMargin < 125) {
    g.compressedWidth = 131;
    g.compressedMargin = 4;
  }
}

// ---- record 3 ----
std::string DecodeResearcherRecord(const uint8_t* record) {
  // The whole record is one string field, which leaves no other bytes to interpret.
  return GetString(record, kConfigRecordSize);
}

void EncodeResearcherRecord(const std::string& text, uint8_t* record) {
  PutString(record, kConfigRecordSize, text);
}

// ---- records 4-12 ----
const BlockField<std::string> kBlockStrings[] = {
    {0, 61, &SettingsBlock::surnameDitto},
    {61, 61, &SettingsBlock::givenNamesDitto},
    {122, 61, &SettingsBlock::lastEditedName},
    {183, 2, &SettingsBlock::sexDitto},
    {185, 24, &SettingsBlock::birthDateDitto},
    {209, 3, &SettingsBlock::placeStateDitto},
    {212, 21, &SettingsBlock::placeCountyDitto},
    {233, 61, &SettingsBlock::placeDitto},
    {294, 24, &SettingsBlock::marriageDateDitto},
    {318, 24, &SettingsBlock::deathDateDitto},
    {342, 3, &SettingsBlock::deathStateDitto},
    {345, 21, &SettingsBlock::deathCountyDitto},
    {366, 61, &SettingsBlock::deathPlaceDitto},
    {427, 2, &SettingsBlock::willTypeDitto},
    {429, 36, &SettingsBlock::cemeteryDitto},
    {465, 61, &SettingsBlock::occupationDitto},
    {532, 123, &SettingsBlock::noteDitto},
    {655, 24, &SettingsBlock::ordinanceDateDitto},
    {679, 4, &SettingsBlock::ordinanceCodeDitto},
    {689, 61, &SettingsBlock::christeningTextDitto},
    {750, 61, &SettingsBlock::immigrationTextDitto},
    {811, 61, &SettingsBlock::burialTextDitto},
    {872, 61, &SettingsBlock::marriageTextDitto},
    {933, 61, &SettingsBlock::willTextDitto},
    {1003, 21, &SettingsBlock::immigrationCountyDitto},
    {1024, 61, &SettingsBlock::immigrationPlaceDitto},
    {1085, 24, &SettingsBlock::immigrationDateDitto},
};
// The header declares the tables without a bound, so code elsewhere needs this count to walk them.
const int kBlockStringCount = static_cast<int>(std::size(kBlockStrings));

// For these entries the size is informative only: the encoder and decoder move one byte at the
// offset without consulting it.
const BlockField<uint8_t> kBlockBytes[] = {
    {683, 1, &SettingsBlock::capitalsOnScreen},
    {684, 1, &SettingsBlock::capitalsOnPrinter},
    {685, 1, &SettingsBlock::nameCase},
    {686, 1, &SettingsBlock::dateFormat},
    {687, 1, &SettingsBlock::personPanel},
    {688, 1, &SettingsBlock::dateSeparator},
    {994, 1, &SettingsBlock::burialFormAuto},
    {995, 1, &SettingsBlock::christeningFormAuto},
    {996, 1, &SettingsBlock::marriageFormAuto},
    {997, 1, &SettingsBlock::childOrderFormAuto},
    {998, 1, &SettingsBlock::familyFormsCopy},
    {999, 1, &SettingsBlock::insertMode},
    {1000, 1, &SettingsBlock::writeVerification},
    {1001, 1, &SettingsBlock::eightLinesPerInch},
    {1002, 1, &SettingsBlock::familyForms},
    {1109, 1, &SettingsBlock::outputDestination},
    {1110, 1, &SettingsBlock::surnamesFirst},
    {1117, 1, &SettingsBlock::idNumbersSuppressed},
};
const int kBlockByteCount = static_cast<int>(std::size(kBlockBytes));

const BlockField<uint16_t> kBlockWords[] = {
    {526, 2, &SettingsBlock::fatherDitto},
    {528, 2, &SettingsBlock::motherDitto},
    {530, 2, &SettingsBlock::spouseDitto},
    {1111, 2, &SettingsBlock::currentPerson},
    {1113, 2, &SettingsBlock::linesPerPage6},
    {1115, 2, &SettingsBlock::linesPerPage8},
    {1118, 2, &SettingsBlock::alertYear},
};
// The last word, at 1118, ends exactly at kSettingsBlockSize. Together the three tables cover
// bytes 0 to 1119 without gaps or overlaps, so a changed offset or size must not disturb its
// neighbours.
const int kBlockWordCount = static_cast<int>(std::size(kBlockWords));

// No range is checked here: a dateFormat byte of 200 is returned as 200. A member absent from the
// tables would keep its initial value.
SettingsBlock DecodeSettingsBlock(const uint8_t* area) {
  SettingsBlock b;
  for (const auto& f : kBlockStrings) b.*f.member = GetString(area + f.offset, f.size);
  for (const auto& f : kBlockBytes) b.*f.member = area[f.offset];
  for (const auto& f : kBlockWords) b.*f.member = GetWord(area + f.offset);
  return b;
}

// The order of the loops does not matter because no two fields overlap. An empty string changes
// only its length byte, so equal blocks can still leave different bytes behind in the area.
void EncodeSettingsBlock(const SettingsBlock& in, uint8_t* area) {
  for (const auto& f : kBlockStrings) PutString(area + f.offset, f.size, in.*f.member);
  for (const auto& f : kBlockBytes) area[f.offset] = in.*f.member;
  for (const auto& f : kBlockWords) PutWord(area + f.offset, in.*f.member);
}

}  // namespace kscrib
