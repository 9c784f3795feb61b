#include "kscrib/settings/config_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kscrib/settings/config_defaults.h"

namespace kscrib {
namespace {

// The block's fields must tile the listed layout exactly: no overlaps, none past byte 1120.
TEST(ConfigLayout, BlockFieldsDoNotOverlapAndStayInsideTheBlock) {
  std::vector<std::pair<int, int>> spans;
  for (int i = 0; i < kBlockStringCount; ++i)
    spans.push_back({kBlockStrings[i].offset, kBlockStrings[i].size});
  for (int i = 0; i < kBlockByteCount; ++i)
    spans.push_back({kBlockBytes[i].offset, kBlockBytes[i].size});
  for (int i = 0; i < kBlockWordCount; ++i)
    spans.push_back({kBlockWords[i].offset, kBlockWords[i].size});
  std::sort(spans.begin(), spans.end());
  int covered = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(spans[i].first, spans[i - 1].first + spans[i - 1].second);
    }
    covered += spans[i].second;
  }
  EXPECT_EQ(spans.back().first + spans.back().second, kSettingsBlockSize);
  EXPECT_EQ(covered, kSettingsBlockSize);  // the listed fields leave no gap
}

TEST(ConfigLayout, BlockFieldsLandAtTheirOffsets) {
  SettingsBlock b;
  b.surnameDitto = "SMITH";
  b.sexDitto = "F";
  b.fatherDitto = 0x0102;
  b.noteDitto = std::string(122, 'n');
  b.dateSeparator = '/';
  b.familyForms = 2;
  b.currentPerson = 0x01F4;
  b.alertYear = 1700;
  std::vector<uint8_t> area(kSettingsAreaSize, 0);
  EncodeSettingsBlock(b, area.data());
  EXPECT_EQ(area[0], 5);
  EXPECT_EQ(area[1], 'S');
  EXPECT_EQ(area[183], 1);
  EXPECT_EQ(area[184], 'F');
  EXPECT_EQ(area[526], 0x02);
  EXPECT_EQ(area[527], 0x01);
  EXPECT_EQ(area[532], 122);
  EXPECT_EQ(area[654], 'n');
  EXPECT_EQ(area[688], '/');
  EXPECT_EQ(area[1002], 2);
  EXPECT_EQ(area[1111], 0xF4);
  EXPECT_EQ(area[1112], 0x01);
  EXPECT_EQ(area[1118], 1700 & 0xFF);
  EXPECT_EQ(area[1119], 1700 >> 8);
  EXPECT_EQ(DecodeSettingsBlock(area.data()), b);
}

TEST(ConfigLayout, StringsAreCutToTheirFieldAndKeepTheBytesAfterThem) {
  std::vector<uint8_t> field(8, 0xAA);
  PutString(field.data(), 4, "ABCDEFG");
  EXPECT_EQ(field[0], 3);
  EXPECT_EQ(std::string(field.begin() + 1, field.begin() + 4), "ABC");
  EXPECT_EQ(field[4], 0xAA);  // the next field is untouched
  PutString(field.data(), 4, "Z");
  EXPECT_EQ(field[2], 'B');  // left as last written
  EXPECT_EQ(GetString(field.data(), 4), "Z");
  field[0] = 200;  // a damaged length byte reads only to the end of the field
  EXPECT_EQ(GetString(field.data(), 4), "ZBC");
}

TEST(ConfigLayout, ColourRecordKeepsTheUninterpretedBytes) {
  std::vector<uint8_t> rec(kConfigRecordSize, 0x5A);
  ColourRecord r = DecodeColourRecord(rec.data());
  EXPECT_EQ(r.colours[1], 0x5A);
  EXPECT_EQ(r.colours[18], 0x5A);
  r.colours[18] = 0x70;
  r.dataDirectory = "C:\\GEN\\";
  EncodeColourRecord(r, rec.data());
  EXPECT_EQ(rec[17], 0x70);
  EXPECT_EQ(rec[18], 7);
  EXPECT_EQ(rec[19], 'C');
  EXPECT_EQ(rec[79], 0x5A);
  EXPECT_EQ(rec[127], 0x5A);
  EXPECT_EQ(DecodeColourRecord(rec.data()).dataDirectory, "C:\\GEN\\");
}

TEST(ConfigLayout, PrinterAreaRoundTripsStringsAndGeometry) {
  std::vector<uint8_t> area(kPrinterAreaSize, 0x33);
  PrinterRecord pr{DefaultControlStrings(true), PrinterGeometry{96, 6, 136, 5, 66, 88}};
  pr.controls[11] = "1234567";  // a full 8-byte field
  EncodePrinterRecord(pr, area.data());
  EXPECT_EQ(area[0], 1);
  EXPECT_EQ(area[1], '|');
  EXPECT_EQ(area[20], 2);  // string 2 at offset 20
  EXPECT_EQ(area[21], 0x1B);
  EXPECT_EQ(area[132], 7);  // string 11 at offset 132
  EXPECT_EQ(area[148], 0x33);
  EXPECT_EQ(area[208], 96);
  EXPECT_EQ(area[218], 88);
  EXPECT_EQ(area[220], 0x33);
  PrinterRecord back = DecodePrinterRecord(area.data());
  EXPECT_EQ(back.controls, pr.controls);
  EXPECT_EQ(back.geometry, pr.geometry);
}

TEST(ConfigLayout, WidthCorrections) {
  struct Case {
    PrinterGeometry in, out;
  } cases[] = {
      {{85, 10, 136, 5, 0, 0}, {95, 5, 136, 5, 0, 0}},   // normal 75 columns: replaced
      {{80, 0, 125, 0, 0, 0}, {80, 0, 125, 0, 0, 0}},    // exactly enough: kept
      {{79, 0, 124, 0, 0, 0}, {95, 5, 131, 4, 0, 0}},    // one short: both replaced
      {{0, 0, 0, 0, 0, 0}, {95, 5, 131, 4, 0, 0}},       // an empty area
      {{120, 10, 130, 10, 0, 0}, {120, 10, 131, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    PrinterGeometry g = c.in;
    CorrectWidths(g);
    EXPECT_EQ(g, c.out) << c.in.normalWidth << "/" << c.in.normalMargin << " "
                        << c.in.compressedWidth << "/" << c.in.compressedMargin;
  }
}

TEST(ConfigLayout, NewImageIsCompleteWithTheDefaults) {
  std::vector<uint8_t> image = NewConfigurationImage(DefaultColours(), DefaultControlStrings(true));
  ASSERT_EQ(image.size(), size_t{kConfigRecordCount * kConfigRecordSize});
  EXPECT_EQ(DecodeColourRecord(image.data()).colours, DefaultColours());
  EXPECT_EQ(DecodeColourRecord(image.data()).dataDirectory, "");
  SettingsBlock b = DecodeSettingsBlock(image.data() + 4 * kConfigRecordSize);
  EXPECT_EQ(b, DefaultSettingsBlock());
  EXPECT_EQ(b.lastEditedName, std::string(1, '\0'));
  EXPECT_EQ(image[4 * kConfigRecordSize + 688], ' ');
  EXPECT_EQ(GetWord(image.data() + 4 * kConfigRecordSize + 1113), 60);
  EXPECT_EQ(GetWord(image.data() + 4 * kConfigRecordSize + 1115), 80);
  EXPECT_EQ(GetWord(image.data() + 4 * kConfigRecordSize + 1118), 1500);
}

// The settings block of records 4-12 as an old file holds it, built by hand from the layout
// table: the default block, and one with a ditto of each kind and the options changed.
TEST(ConfigLayout, SettingsBlocksAreTheBytesTheLayoutLists) {
  struct At {
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  auto image = [](std::initializer_list<At> parts) {
    std::vector<uint8_t> area(kSettingsAreaSize, 0);
    for (const At& part : parts) std::copy(part.bytes.begin(), part.bytes.end(), &area[part.offset]);
    return area;
  };
  // The defaults: the name last edited is the separator alone, surnames in capitals on the
  // screen and the printer, a blank date separator, 60 and 80 lines a page, alert year
  // 1500 = 0x05DC.
  const std::vector<uint8_t> defaults = image({{122, {1, 0}},
                                               {683, {1, 1}},
                                               {688, {' '}},
                                               {1113, {60, 0, 80, 0}},
                                               {1118, {0xDC, 0x05}}});
  SettingsBlock changed = DefaultSettingsBlock();
  changed.surnameDitto = "SMITH";
  changed.lastEditedName = std::string("SMITH") + '\0' + "Ann";
  changed.fatherDitto = 0x0105;
  changed.cemeteryDitto = "Oak Hill";
  changed.dateFormat = 4;
  changed.dateSeparator = '/';
  changed.insertMode = 1;
  changed.currentPerson = 300;  // 0x012C
  changed.linesPerPage6 = 66;
  changed.alertYear = 1700;  // 0x06A4
  const std::vector<uint8_t> changedImage =
      image({{0, {5, 'S', 'M', 'I', 'T', 'H'}},
             {122, {9, 'S', 'M', 'I', 'T', 'H', 0, 'A', 'n', 'n'}},
             {429, {8, 'O', 'a', 'k', ' ', 'H', 'i', 'l', 'l'}},
             {526, {0x05, 0x01}},
             {683, {1, 1, 0, 4}},
             {688, {'/'}},
             {999, {1}},
             {1111, {0x2C, 0x01, 66, 0, 80, 0}},
             {1118, {0xA4, 0x06}}});
  for (const auto& [block, want] : {std::pair{DefaultSettingsBlock(), defaults},
                                    std::pair{changed, changedImage}}) {
    std::vector<uint8_t> area(kSettingsAreaSize, 0);
    EncodeSettingsBlock(block, area.data());
    EXPECT_EQ(area, want);
    EXPECT_EQ(DecodeSettingsBlock(want.data()), block);
  }
  const std::vector<uint8_t> file =
      NewConfigurationImage(DefaultColours(), DefaultControlStrings(true));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4 * kConfigRecordSize,
                                 file.begin() + 4 * kConfigRecordSize + kSettingsAreaSize),
            defaults);
}

// Every role must read on a dark terminal: no entry shows its text in the colour of its
// background, and text on black is never one of the dark colours (black, blue, dark grey).
TEST(ConfigLayout, DefaultColoursReadOnADarkTerminal) {
  ColourTable c = DefaultColours();
  for (int e = 1; e <= kColourEntryCount; ++e) {
    const int fg = c[e] & 0x0F, bg = (c[e] >> 4) & 0x07;
    EXPECT_NE(fg, bg) << "entry " << e;
    EXPECT_EQ(c[e] & 0x80, 0) << "entry " << e << " blinks";
    if (bg == 0) {
      EXPECT_NE(fg, 0) << "entry " << e;
      EXPECT_NE(fg, 1) << "entry " << e;
      EXPECT_NE(fg, 8) << "entry " << e;
    }
  }
  // Message boxes and highlighted status rows stand out from normal text.
  EXPECT_NE(c[11] & 0x70, c[1] & 0x70);
  EXPECT_NE(c[18] & 0x70, c[1] & 0x70);
}

}  // namespace
}  // namespace kscrib
