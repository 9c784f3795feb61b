// KSCRIB.BIN: the configuration file, a file of 128-byte records kept in the start directory.
// A complete file has 13 records (1664 bytes). Integers are 16-bit little-endian; a string is a
// length byte followed by its characters in a field of fixed size (the size below includes the
// length byte). Bytes not listed are preserved: every area is read, changed and written whole.
//
//   Record  Bytes      Content
//   0       0-17       colour entries 1..18, one attribute byte each
//   0       18-78      data directory (string, up to 60); empty when none is saved
//   0       79-127     not interpreted
//   1-2     0-147      twelve printer control strings (table below); records 1 and 2 form one
//                      256-byte area, offsets counted from the start of record 1
//   1-2     148-207    not interpreted
//   1-2     208-219    words: normal width, normal margin, compressed width, compressed
//                      margin, lines per page at 6 and at 8 lines per inch (the settings
//                      block overrides the last two)
//   1-2     220-255    not interpreted
//   3       0-127      researcher information (string, up to 127)
//   4-12    0-1119     settings block (table in SettingsBlock below)
//   4-12    1120-1151  not interpreted
//
//   Control string  1    2    3    4    5    6    7    8    9    10   11   12
//   offset          0    20   38   56   74   92   100  108  116  124  132  140
//   field size      20   18   18   18   18   8    8    8    8    8    8    8
//   1 vertical-line character of printed forms (first character); 2 reset part; 3 start of
//   descendant lists and pedigree charts (compressed print); 4 six lines per inch (reset part);
//   5 eight lines per inch; 6/7 emphasis on/off (7 reset part); 8/9 second emphasis on/off
//   (9 reset part); 10 pedigree charts; 11 pedigree charts and family reports; 12 family
//   reports (reset part). The reset sequence sends 9, 12, 7, 4, 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/text/little_endian.h"

namespace kscrib {

inline constexpr int kConfigRecordSize = 128;
inline constexpr int kConfigRecordCount = 13;
inline constexpr int kColourEntryCount = 18;
inline constexpr int kControlStringCount = 12;
inline constexpr int kSettingsBlockSize = 1120;
// Records 4-12 as one area: the settings block and 32 bytes that are carried along.
inline constexpr int kSettingsAreaSize = 9 * kConfigRecordSize;
inline constexpr int kPrinterAreaSize = 2 * kConfigRecordSize;
inline constexpr int kMaxDataDirectory = 60;
inline constexpr int kMaxResearcher = 127;

// Colour entries indexed 1..18; element 0 is unused.
using ColourTable = std::array<uint8_t, kColourEntryCount + 1>;
// Printer control strings indexed 1..12; element 0 is unused.
using ControlStrings = std::array<std::string, kControlStringCount + 1>;

// The strings of the encoders (the words are little_endian.h's). A string read from a field
// never runs past the field, whatever its length byte says; a string written is cut to the
// field and leaves the bytes after its last character as they were.
std::string GetString(const uint8_t* field, int fieldSize);
void PutString(uint8_t* field, int fieldSize, const std::string& text);

// ---- record 0 ----
struct ColourRecord {
  ColourTable colours{};
  std::string dataDirectory;
};
ColourRecord DecodeColourRecord(const uint8_t* record);
void EncodeColourRecord(const ColourRecord& in, uint8_t* record);

// ---- records 1-2 ----
struct ControlStringField {
  int offset;
  int size;
};
inline constexpr std::array<ControlStringField, kControlStringCount + 1> kControlStringFields{{
    {0, 0}, {0, 20}, {20, 18}, {38, 18}, {56, 18}, {74, 18}, {92, 8},
    {100, 8}, {108, 8}, {116, 8}, {124, 8}, {132, 8}, {140, 8}}};

struct PrinterGeometry {
  int normalWidth = 0;
  int normalMargin = 0;
  int compressedWidth = 0;
  int compressedMargin = 0;
  int linesPerPage6 = 0;
  int linesPerPage8 = 0;
  bool operator==(const PrinterGeometry&) const = default;
};
struct PrinterRecord {
  ControlStrings controls;
  PrinterGeometry geometry;
};
inline constexpr int kNormalWidthOffset = 208;
inline constexpr int kNormalMarginOffset = 210;
inline constexpr int kCompressedWidthOffset = 212;
inline constexpr int kCompressedMarginOffset = 214;
inline constexpr int kLinesPerPage6Offset = 216;
inline constexpr int kLinesPerPage8Offset = 218;
PrinterRecord DecodePrinterRecord(const uint8_t* area);
void EncodePrinterRecord(const PrinterRecord& in, uint8_t* area);

// A normal width less than 80 columns wider than its margin becomes 95 with margin 5; a
// compressed width less than 125 columns wider than its margin becomes 131 with margin 4.
void CorrectWidths(PrinterGeometry& g);

// ---- record 3 ----
std::string DecodeResearcherRecord(const uint8_t* record);
void EncodeResearcherRecord(const std::string& text, uint8_t* record);

// ---- records 4-12: the settings block ----
//   Offset Size Content                                            Default
//   0      61   surname ditto (string, up to 60)                   zero
//   61     61   given-names ditto                                  zero
//   122    61   name last edited: surname, separator, given names  the separator alone
//   183    2    sex ditto (string, up to 1)                        zero
//   185    24   birth-date ditto (string, up to 23)                zero
//   209    3    place ditto: state (birth, marriage, christening, immigration places)
//   212    21   place ditto: county
//   233    61   place ditto: place
//   294    24   marriage-date ditto (both date fields of the marriage form)
//   318    24   death-date ditto (death, will and burial dates)
//   342    3    death-place ditto: state (death, will and burial places)
//   345    21   death-place ditto: county
//   366    61   death-place ditto: place
//   427    2    will-type ditto (string, up to 1)
//   429    36   cemetery ditto (string, up to 35)
//   465    61   person form row 13 text-line ditto (occupation)
//   526    2    father-number ditto (word)
//   528    2    mother-number ditto (word)
//   530    2    spouse-number ditto (word)
//   532    123  person form row 17 text-line ditto (note)
//   655    24   ordinance-date ditto (the four ordinance dates)
//   679    4    ordinance-code ditto (string, up to 3)
//   683    1    surnames in capitals on the screen (1) or as typed (0)   1
//   684    1    surnames in capitals on the printer                      1
//   685    1    name-case choice 0..3 (both, neither, screen only, printer only)
//   686    1    date display format 0..10
//   687    1    person-screen panel 0..5
//   688    1    date separator character (blank, '-' or '/')             blank
//   689    61   christening-form text-line ditto
//   750    61   immigration-form text-line ditto
//   811    61   burial-form text-line ditto (two lines share it)
//   872    61   marriage-form text-line ditto
//   933    61   will-form and burial-form shared text-line ditto
//   994    1    burial form pops up automatically (1) or not (0)
//   995    1    christening form pops up automatically
//   996    1    marriage form pops up automatically
//   997    1    child-order form pops up automatically
//   998    1    family-forms contents 0..2, copy of offset 1002
//   999    1    insert mode (1) or overwrite (0)
//   1000   1    write verification on (1) or off (0)
//   1001   1    lines per inch: 0 = 6, 1 = 8
//   1002   1    family-forms contents 0..2
//   1003   21   immigration-form county ditto
//   1024   61   immigration-form place ditto
//   1085   24   immigration-date ditto
//   1109   1    output destination 0..4
//   1110   1    order of names: surnames first (1) or last (0)
//   1111   2    current person number (word)
//   1113   2    lines per page at 6 lines per inch, 20..99 (word)       60
//   1115   2    lines per page at 8 lines per inch, 20..99 (word)       80
//   1117   1    computer ID numbers suppressed (1) or printed (0)
//   1118   2    alert year (word)                                       1500
// Every byte not listed defaults to zero.
struct SettingsBlock {
  std::string surnameDitto, givenNamesDitto, lastEditedName, sexDitto, birthDateDitto;
  std::string placeStateDitto, placeCountyDitto, placeDitto, marriageDateDitto;
  std::string deathDateDitto, deathStateDitto, deathCountyDitto, deathPlaceDitto;
  std::string willTypeDitto, cemeteryDitto, occupationDitto;
  uint16_t fatherDitto = 0, motherDitto = 0, spouseDitto = 0;
  std::string noteDitto, ordinanceDateDitto, ordinanceCodeDitto;
  uint8_t capitalsOnScreen = 0, capitalsOnPrinter = 0, nameCase = 0, dateFormat = 0;
  uint8_t personPanel = 0, dateSeparator = 0;
  std::string christeningTextDitto, immigrationTextDitto, burialTextDitto;
  std::string marriageTextDitto, willTextDitto;
  uint8_t burialFormAuto = 0, christeningFormAuto = 0, marriageFormAuto = 0;
  uint8_t childOrderFormAuto = 0, familyFormsCopy = 0, insertMode = 0;
  uint8_t writeVerification = 0, eightLinesPerInch = 0, familyForms = 0;
  std::string immigrationCountyDitto, immigrationPlaceDitto, immigrationDateDitto;
  uint8_t outputDestination = 0, surnamesFirst = 0;
  uint16_t currentPerson = 0, linesPerPage6 = 0, linesPerPage8 = 0;
  uint8_t idNumbersSuppressed = 0;
  uint16_t alertYear = 0;

  bool operator==(const SettingsBlock&) const = default;
};

// Field tables (offset, size, member) that the block's encoder and decoder walk.
template <typename T>
struct BlockField {
  int offset;
  int size;  // bytes in the file, length byte included for strings
  T SettingsBlock::*member;
};
extern const BlockField<std::string> kBlockStrings[];
extern const int kBlockStringCount;
extern const BlockField<uint8_t> kBlockBytes[];
extern const int kBlockByteCount;
extern const BlockField<uint16_t> kBlockWords[];
extern const int kBlockWordCount;

SettingsBlock DecodeSettingsBlock(const uint8_t* area);
// Writes every field over area (kSettingsAreaSize bytes); other bytes stay as they are.
void EncodeSettingsBlock(const SettingsBlock& in, uint8_t* area);

}  // namespace kscrib
