#include "kscrib/output/researcher.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/settings/config_layout.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

// Limits on the additional text, counted before "From: " is put in front, so a line without a name
// can reach 6 + 84 = 90 characters.
constexpr size_t kAdditionalWithName = 74;
constexpr size_t kAdditionalAlone = 84;
constexpr int kFieldCol = 13;

// A field is 67 wide while the other holds at most 15 characters, and 83 minus the other's
// length otherwise, so that name, ", " and additional text fit the 84-character line.
int FieldWidth(const std::string& other) {
  // The two cases meet without a jump: lengths 15 and 16 both give 67, and 40 gives 43.
  return other.size() <= 15 ? 67 : 83 - static_cast<int>(other.size());
}

}  // namespace

ResearcherText SplitResearcher(const std::string& record) {
  // The first separator decides; a later one stays inside the additional text.
  const size_t sep = record.find(kResearcherSeparator);
  if (sep == std::string::npos) return {"", record};
  return {record.substr(0, sep), record.substr(sep + 1)};
}

std::string JoinResearcher(const ResearcherText& text) {
  std::string record = text.name + kResearcherSeparator + text.additional;
  // The cut takes from the end, so a long additional text loses its tail while a name of up to 126
  // characters and its separator stay whole.
  if (record.size() > static_cast<size_t>(kMaxResearcher)) record.resize(kMaxResearcher);
  return record;
}

ResearcherLine ResearcherLine::FromRecord(const std::string& record) {
  const ResearcherText text = SplitResearcher(record);
  ResearcherLine line;
  line.additionalPart =
      text.additional.substr(0, text.name.empty() ? kAdditionalAlone : kAdditionalWithName);
  // An empty record takes neither branch, so both parts stay empty and no bare "From: " is
  // printed.
  if (!text.name.empty()) {
    line.namePart = "From: " + text.name + ", ";
  } else if (!line.additionalPart.empty()) {
    line.additionalPart = "From: " + line.additionalPart;
  }
  return line;
}

void ResearcherLine::Print(OutputChannel& channel, int width, int margin) const {
  channel.Blanks(margin);
  channel.Write(namePart);
  // With width 95, margin 5 and a 28-character name part, 62 columns are left: 62 characters still
  // fit, 63 go to the next line. The sizes are made int first, so a name part wider than the line
  // gives a negative rest and not a huge unsigned one.
  if (width - margin - static_cast<int>(namePart.size()) < static_cast<int>(additionalPart.size())) {
    channel.WriteLine();
    channel.Blanks(margin + 6);
  }
  channel.WriteLine(additionalPart);
}

namespace {

void DrawResearcherScreen(Screen& screen, const ResearcherText& text) {
  const uint8_t normal = screen.Colour(colour::kNormal);
  const uint8_t second = screen.Colour(colour::kHighlight);
  screen.WriteText("<<< EDIT RESEARCHER INFORMATION >>>", 1, 1, screen.Colour(colour::kError));
  screen.WriteText("Select  :  E)dit,   Q)uit?", 45, 1, normal);
  screen.WriteText(DoubleRules(80), 1, 2, normal);
  static const char* const kExplanation[] = {
      "THE KINSCRIBE provides space on each printed chart for a single 84 space line",
      "containing the name and address (or other information) of the Researcher whose",
      "work is being charted. Enter the information exactly as you wish it to be",
      "printed on the charts. The data on the Name line will automatically be separated",
      "by a comma from the rest of the data. Data may be changed at any time."};
  for (int i = 0; i < 5; ++i) screen.WriteText(kExplanation[i], 1, 3 + i, second);
  screen.WriteText(SingleRules(80), 1, 8, normal);
  screen.WriteText("Name :", 7, 9, second);
  screen.WriteText("Additional :", 1, 10, second);
  // Column and rows must match those EditResearcher passes to the editor, or the field would open
  // beside the text drawn here.
  screen.WriteText(text.name, kFieldCol, 9, normal);
  screen.WriteText(text.additional, kFieldCol, 10, normal);
}

// Edits the two fields until Enter on the additional field or F10.
void EditResearcher(LineEditor& editor, ResearcherText& text) {
  static const KeySet ends = MakeKeySet({code::kUp, code::kDown, code::kEnter, code::kPgUp,
                                         code::kPgDn, code::kF10});
  bool onName = true;
  std::string nameDitto, additionalDitto;
  for (;;) {
    uint8_t key = 0;
    if (onName) {
      // The width is worked out anew on each pass, because the other field may have changed length
      // since.
      editor.EditField(text.name, nameDitto, FieldWidth(text.additional), kFieldCol, 9, ends, key);
      if (key == code::kF10) return;
      // PgUp stays on the name; Enter, Up, Down and PgDn move to the additional text.
      onName = key == code::kPgUp;
    } else {
      editor.EditField(text.additional, additionalDitto, FieldWidth(text.name), kFieldCol, 10,
                       ends, key);
      if (key == code::kF10 || key == code::kEnter) return;
      onName = key != code::kPgDn;
    }
  }
}

}  // namespace

void ResearcherScreen(KeyReader& keys, Prompts& prompts, HotKeys& hotKeys, LineEditor& editor,
                      Settings& settings, FileOpener& opener, ResearcherLine& line,
                      uint8_t& code) {
  Screen& screen = keys.screen();
  platform::Crt& crt = screen.machine().crt;
  screen.rowClock().Stop();
  crt.ClrScr();
  RecordFileVar file;
  std::array<uint8_t, kConfigRecordSize> record{};
  // A failed open skips the read, and either failure shows the same message. The handle tells
  // whether there is a file to close.
  if (opener.OpenRecordFile(file, settings.path(), kConfigRecordSize, 2) != platform::dos::kOk ||
      opener.ReadRecord(file, 3, record.data()) != platform::dos::kOk) {
    if (file.handle != platform::kNoHandle) opener.Close(file);
    screen.HideCursor();
    const uint8_t normal = screen.Colour(colour::kNormal);
    screen.WriteText("The file \"KSCRIB.BIN\" is missing. It must be present to use this routine!!",
                     5, 12, normal);
    screen.WriteText("Press any key to continue....", 25, 13, normal);
    keys.WaitAnyKey(code);
    screen.ShowCursor();
    crt.ClrScr();
    screen.rowClock().Restart();
    return;
  }
  opener.Close(file);
  ResearcherText text = SplitResearcher(DecodeResearcherRecord(record.data()));
  const ResearcherText before = text;
  DrawResearcherScreen(screen, text);
  // The lead-in code of an extended key must be accepted too; ReadExtended then puts the actual
  // key in its place.
  static const KeySet accepted = MakeKeySet({'E', code::kExtended}) + ExitSet() + LeaveKeys() +
                                 HotKeySet();
  static const KeySet leave = ExitSet() + LeaveKeys();
  for (;;) {
    prompts.Prompt("", 70, 1, accepted, code);
    if (code == 'E') {
      EditResearcher(editor, text);
      continue;
    }
    if (code == code::kExtended) keys.ReadExtended(code);
    if (!leave[code]) hotKeys.Dispatch(code);
    // Tested a second time because code is now as Dispatch left it.
    if (leave[code]) break;
  }
  // Written back only when the edit changed something.
  if (text.name != before.name || text.additional != before.additional) {
    const std::string joined = JoinResearcher(text);
    // Built from the joined text, so a cut made there shows in the printed line as well.
    if (settings.SaveResearcher(joined) == platform::dos::kOk) line = ResearcherLine::FromRecord(joined);
  }
  crt.ClrScr();
  screen.rowClock().Restart();
  // The key that left the screen is used up and not handed on to the caller.
  code = code::kNoOp;
}

}  // namespace kscrib
