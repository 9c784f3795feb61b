#include "kscrib/settings/config_defaults.h"

namespace kscrib {

SettingsBlock DefaultSettingsBlock() {
  SettingsBlock b;
  b.lastEditedName = std::string(1, '\0');  // the name separator alone
  b.capitalsOnScreen = 1;
  b.capitalsOnPrinter = 1;
  b.dateSeparator = ' ';
  b.linesPerPage6 = 60;
  b.linesPerPage8 = 80;
  b.alertYear = 1500;
  return b;
}

std::vector<uint8_t> DefaultSettingsArea() {
  std::vector<uint8_t> area(kSettingsAreaSize, 0);
  EncodeSettingsBlock(DefaultSettingsBlock(), area.data());
  return area;
}

ColourTable DefaultColours() {
  // Attribute bytes: background in the high nibble, foreground in the low one.
  return ColourTable{0,
                     0x07,   // 1 normal text, prompts, headings: light grey
                     0x0E,   // 2 highlighted choice: yellow
                     0x0A,   // 3 third colour of the intro: light green
                     0x0B,   // 4 panels: light cyan
                     0x0C,   // 5 error notices: light red
                     0x0F,   // 6 titles and information: white
                     0x03,   // 7 form labels: cyan
                     0x07,   // 8 list lines: light grey
                     0x0D,   // 9 credits: light magenta
                     0x0A,   // 10 light green
                     0x1F,   // 11 message boxes: white on blue
                     0x09,   // 12 frames of boxes: light blue
                     0x0E,   // 13 yellow
                     0x0B,   // 14 light cyan
                     0x4F,   // 15 warnings: white on red
                     0x0F,   // 16 field contents: white
                     0x0A,   // 17 clock: light green
                     0x70};  // 18 highlighted status rows: black on light grey
}

ControlStrings DefaultControlStrings(bool escp) {
  ControlStrings c;
  c[1] = std::string(1, '|');
  if (!escp) return c;
  const char esc = '\x1B';
  c[2] = std::string{esc, 'M'};             // elite, 12 characters per inch
  c[3] = std::string{'\x0F'};               // condensed
  c[4] = std::string{esc, '2'};             // 6 lines per inch
  c[5] = std::string{esc, '0'};             // 8 lines per inch
  c[6] = std::string{esc, 'E'};             // bold on
  c[7] = std::string{esc, 'F'};             // bold off
  c[8] = std::string{esc, '-', '\x01'};     // underline on
  c[9] = std::string{esc, '-', '\0'};       // underline off
  c[12] = std::string{'\x12'};              // condensed off
  return c;
}

PrinterGeometry DefaultGeometry() { return PrinterGeometry{95, 5, 131, 4, 60, 80}; }

std::vector<uint8_t> NewConfigurationImage(const ColourTable& colours,
                                           const ControlStrings& controls) {
  std::vector<uint8_t> image(kConfigRecordCount * kConfigRecordSize, 0);
  uint8_t* rec = image.data();
  EncodeColourRecord(ColourRecord{colours, ""}, rec);
  EncodePrinterRecord(PrinterRecord{controls, DefaultGeometry()}, rec + kConfigRecordSize);
  EncodeResearcherRecord("", rec + 3 * kConfigRecordSize);
  EncodeSettingsBlock(DefaultSettingsBlock(), rec + 4 * kConfigRecordSize);
  return image;
}

}  // namespace kscrib
