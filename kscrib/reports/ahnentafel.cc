/*
 * Makes an ancestor chart breadth first, one generation at a time, on the screen and, for the two
 * printed forms, on the printer as well. Each chart starts from a list holding just the chosen
 * person; working through one generation's list collects the parents that form the next. The chart
 * goes on while goOn_ holds, and a key_ of 'Y' records that the user broke it off. The dialogue
 * around it asks for persons until a leave key and puts the caller's screen back.
 */
#include "kscrib/reports/ahnentafel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kVerticalLine = static_cast<char>(179);
constexpr int kChartTop = 5;   // the list window: rows 5 to 25
constexpr int kPauseAt = 21;   // screen lines counted when the screen chart pauses
constexpr size_t kMaxHeading = 123;

std::string RightAligned(const std::string& text, int width) {
  return Blanks(width - static_cast<int>(text.size())) + text;
}

std::string Stars(int n) { return std::string(static_cast<size_t>(n), '*'); }

}  // namespace

AhnentafelForm AhnentafelFormOf(uint8_t code) {
  if (code == code::kShiftF5) return AhnentafelForm::kPrinted;
  if (code == code::kAltF5) return AhnentafelForm::kSingleSurname;
  return AhnentafelForm::kScreen;
}

// Six columns of number, " #", three of person number and a space put the rest at column 13. A
// longer number pushes the rest right, and the cut at 80 keeps the line on one row.
std::string AhnentafelScreenLine(const AncestorEntry& entry, const std::string& rest) {
  std::string line = RightAligned(std::to_string(entry.number.Widened()), 6) + " #" +
                     RightAligned(std::to_string(entry.person), 3) + " " + rest;
  if (line.size() > 80) line.resize(80);
  return line;
}

AhnentafelChart::AhnentafelChart(ReportParts& parts, ScreenBuffer& prepared)
    : p_(parts), prepared_(prepared), paragraph_(parts) {}

void AhnentafelChart::Run(uint8_t& key) {
  Screen& s = p_.screen;
  form_ = AhnentafelFormOf(key);
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  s.ClearRows(1, 25);
  // The copy starts at column 33 of row 1, leaving the columns before it for the title. Offsets
  // are in bytes and a cell takes two, hence the division.
  const int from = Screen::Offset(33, 1);
  s.PutCells(prepared_.data() + from, from, (kScreenBytes - from) / 2);
  const char* title = form_ == AhnentafelForm::kScreen    ? "<<< AHNENTAFEL CHART >>>"
                      : form_ == AhnentafelForm::kPrinted ? "<<< PRINTER AHNENTAFEL CHART >>>"
                                                          : "<< PRINT SINGLE SURNAME TAFEL >>";
  s.WriteText(title, 1, 1, p_.Attr(colour::kTitle));
  try {
    lists_ = std::make_unique<Lists>();
  } catch (const std::bad_alloc&) {
    // Nothing has been charted yet, so this path only reports, waits for a key and undoes the
    // screen changes.
    s.sound().ErrorBeep();
    s.WriteText("Not enough memory to create an Ahnentafel Chart at this point. Press a key ...",
                1, 13, p_.Attr(colour::kError));
    p_.keys.WaitAnyKey(key);
    p_.keys.EmptyKeyboard(key);
    s.RestoreScreen(saved);
    s.SetWindow(window);
    key = code::kNoOp;
    return;
  }
  const KeySet leave = LeaveKeys();
  for (;;) {
    // A chart leaves the list window set, so the whole screen is selected again before each
    // prompt.
    s.SetWindow(kWholeScreen);
    p_.prompts.PersonSelectPrompt(1, 2, key);
    if (leave[key]) break;
    int number = 0;
    p_.editor.PersonNumberPrompt(number, 18, 2, key);
    if (!p_.source.IsRecord(number)) {
      s.sound().ErrorBeep();
      continue;
    }
    Chart(number, form_);
    // Keys typed while the chart was made are dropped, or they would answer the next prompt.
    p_.keys.EmptyKeyboard(key);
  }
  lists_.reset();
  s.SetWindow(kWholeScreen);
  // The image must be taken before the caller's screen is restored over it.
  s.SaveScreen(prepared_);
  s.RestoreScreen(saved);
  s.SetWindow(window);
  paragraph_.previousFather = 0;
  key = code::kNoOp;
}

void AhnentafelChart::Chart(int person, uint8_t code) {
  form_ = AhnentafelFormOf(code);
  Chart(person, form_);
}

// Makes the lists itself when the dialogue has not. key_ is reset from any earlier 'Y', which
// would suppress the end line of this chart. If the start fails, goOn_ is false and no generation
// runs.
void AhnentafelChart::Chart(int person, AhnentafelForm form) {
  form_ = form;
  if (!lists_) lists_ = std::make_unique<Lists>();
  key_ = 'P';
  generation_ = 1;
  paragraph_.previousFather = 0;
  StartChart(person);
  while (goOn_) Generation();
  paragraph_.previousFather = 0;
}

void AhnentafelChart::StartChart(int person) {
  Screen& s = p_.screen;
  const uint8_t normal = p_.Attr(colour::kNormal);
  PersonRecord r;
  p_.source.Read(person, r);
  // Blanked before the status test, so a person who cannot be charted leaves no earlier name
  // standing.
  s.WriteText(Blanks(45), 36, 1, normal);
  if (r.status != 0) {
    goOn_ = false;
    return;
  }
  const std::string tag = "#" + std::to_string(person);
  s.WriteText(tag, 36, 1, normal);
  const NameOptions& o = p_.names();
  // The tag, one space and the name share columns 36 to 80: with "#123" the name starts at 41 and
  // has 40 columns.
  s.WriteText(DisplayName(r.name, 44 - static_cast<int>(tag.size()), o.capitalsOnScreen,
                          o.surnameFirst),
              37 + static_cast<int>(tag.size()), 1, p_.Attr(colour::kHighlight));
  s.SetWindow(WindowRect{1, kChartTop, 80, 25});
  s.machine().crt.SetTextAttr(normal);
  s.machine().crt.ClrScr();
  lists_->current.Clear();
  lists_->next.Clear();
  goOn_ = true;
  // The person goes into next, not current, because a generation begins by taking over next.
  lists_->next.Append(AncestorEntry{static_cast<int16_t>(person), AhnentafelNumber(1)});
  screenLines_ = 1;
  generation_ = 1;
  if (Printing()) PrintHeading(person);
}

// Starts the print job: line spacing, page length, heading and rule. It runs after the person is
// known to be readable, so a deleted one sends nothing to the printer.
void AhnentafelChart::PrintHeading(int person) {
  OutputChannel& out = p_.channel;
  const Options& options = p_.settings.options();
  const PrinterGeometry& g = p_.settings.geometry();
  p_.screen.WriteText("Currently sending to printer ...", 1, 2, p_.Attr(colour::kNormal));
  out.ResetPrinter();
  int linesPerPage = options.linesPerPage6;
  if (options.eightLinesPerInch) {
    out.WriteControl(5);
    linesPerPage = options.linesPerPage8;
  }
  pages_.Start(linesPerPage);
  const int w = g.normalWidth - g.normalMargin - 49;
  const std::string name =
      UpperCase(DisplayName(ChartName(p_.source, person), w, p_.names().capitalsOnPrinter, false));
  const int nameLength = static_cast<int>(name.size());
  const std::string text = Blanks(g.normalMargin) + "THE KINSCRIBE " +
                           Blanks((w - nameLength) / 2 - 2) +
                           (form_ == AhnentafelForm::kSingleSurname ? "MALE " : "AHNEN") +
                           "TAFEL CHART FOR ";
  // The width counts text and name but not the two control strings put around the name, so that
  // the date is aligned by what shows.
  const int t = static_cast<int>(text.size()) + nameLength;
  const ControlStrings& c = p_.settings.controls();
  // Kept without the date, since later pages repeat it with a page number instead.
  heading_ = (text + c[6] + name + c[7]).substr(0, kMaxHeading);
  out.Write(heading_);
  out.WriteLine(RightAligned(ChartDate(p_.dates.today), g.normalWidth - t));
  EndLine();
  // The heading and the rule below it are the two lines already used.
  pages_.SetLines(2);
}

void AhnentafelChart::EndLine() {
  const PrinterGeometry& g = p_.settings.geometry();
  p_.channel.Blanks(g.normalMargin);
  p_.channel.WriteLine(std::string(static_cast<size_t>(g.normalWidth - g.normalMargin), '='));
}

// The cursor row is the position in the list. Below row 25 a line just moves it down; at row 25
// the list scrolls after writing, so the last row is blank again for the next line or the pause
// message.
void AhnentafelChart::ScreenLine(const std::string& text) {
  Screen& s = p_.screen;
  platform::VideoMemory& video = s.machine().video;
  // A cursor left outside the list by other output is brought back into it.
  const int row = std::clamp(video.CursorRow(), kChartTop, 25);
  s.WriteText(text.substr(0, 80), 1, row, p_.Attr(colour::kNormal));
  if (row < 25) {
    video.SetCursor(1, row + 1);
    return;
  }
  // The list window scrolls one line: its rows move up in place, the last one is blanked.
  static constexpr int kCells = (25 - kChartTop) * 80;
  uint8_t* cells = video.Bytes();
  // Source and target overlap by all but one row, which memmove allows.
  std::memmove(cells + Screen::Offset(1, kChartTop), cells + Screen::Offset(1, kChartTop + 1),
               kCells * 2);
  const uint8_t normal = p_.Attr(colour::kNormal);
  for (uint8_t* c = cells + Screen::Offset(1, 25); c < cells + kScreenBytes; c += 2) {
    c[0] = ' ';
    c[1] = normal;
  }
  video.SetCursor(1, 25);
}

// Centres the text in a line of fill, the odd character going to the left. At width 80 and margin
// 0, " GENERATION" with its 4 number columns takes 15, leaving 33 dashes before and 32 after. Text
// wider than the line gets no fill.
void AhnentafelChart::Banner(const std::string& text, bool numbered) {
  const PrinterGeometry& g = p_.settings.geometry();
  OutputChannel& out = p_.channel;
  int length = static_cast<int>(text.size());
  if (numbered) length += 4;
  const char fill = numbered ? '-' : '=';
  const int span = g.normalWidth - g.normalMargin - length;
  out.Blanks(g.normalMargin);
  std::string line(static_cast<size_t>(std::max((span + 1) / 2, 0)), fill);
  line += text;
  if (numbered) line += RightAligned(std::to_string(generation_), 3) + " ";
  line += std::string(static_cast<size_t>(std::max(span / 2, 0)), fill);
  out.WriteLine(line);
}

// Works through one generation and then decides whether another follows. The caller repeats it
// while goOn_ is true, so each way of ending the chart must clear that flag.
void AhnentafelChart::Generation() {
  pages_.Add(1);
  ++screenLines_;
  // With one digit the line is exactly 80 columns; a second digit costs the last star.
  ScreenLine((Stars(33) + " Generation " + std::to_string(generation_) + " " + Stars(33))
                 .substr(0, 80));
  PageCheck();
  if (Printing()) Banner(" GENERATION", true);

  // The copy lets the loop read a fixed list while parents are appended to the emptied one.
  lists_->current = lists_->next;
  lists_->next.Clear();
  for (int i = 0; i < lists_->current.Count(); ++i) {
    if (!goOn_) break;
    const AncestorEntry entry = lists_->current[i];
    if (Printing()) {
      pages_.Add(paragraph_.Print(entry.person, entry.number.Widened(), NarrativeMode::kNumbered));
      // In ahnentafel numbering a father is 2n and the mother 2n + 1, so an even entry is
      // remembered for the paragraph that follows and an odd one clears it.
      const bool even = (entry.number.Widened() & 1) == 0;
      paragraph_.previousFather = even ? entry.person : 0;
    }
    // Needed in the printed forms too, because this call also collects the parents for the next
    // generation.
    ScreenEntry(entry);
    ++screenLines_;
    PageCheck();
    if (Printing()) CancelCheck(i);
  }
  goOn_ = goOn_ && lists_->next.Count() > 0;
  // After a 'Y' the user has left the chart, so it is not announced as ended.
  if (!goOn_ && key_ != 'Y') {
    ScreenLine(Stars(33) + " END OF CHART " + Stars(33));
    if (Printing()) Banner(" END OF CHART ", false);
  }
  ++generation_;
  // The run's generation limit stops the chart even if parents are waiting: with a limit of 10,
  // the counter reaches 11 after the tenth.
  if (generation_ > p_.settings.run().generations) {
    ScreenLine(Stars(28) + " END OF AVAILABLE SPACE " + Stars(28));
    goOn_ = false;
    if (Printing()) Banner(" END OF AVAILABLE SPACE ", false);
  }
  goOn_ = goOn_ && lists_->next.Count() > 0;
  if (Printing() && !goOn_) {
    // Page 1 never filled up, so its researcher lines, otherwise printed at the page change, are
    // still due.
    if (pages_.page() == 1) {
      p_.channel.WriteLine();
      p_.researcher.Print(p_.channel, p_.settings.geometry().normalWidth,
                          p_.settings.geometry().normalMargin);
    }
    EndReportJob(p_.channel);
    key_ = code::kNoOp;
  }
}

void AhnentafelChart::ScreenEntry(const AncestorEntry& entry) {
  PersonRecord r;
  p_.source.Read(entry.person, r);
  // A deleted person keeps a line in the list, but the return comes before the parents are
  // followed, so this branch ends here.
  if (r.status != 0) {
    ScreenLine(AhnentafelScreenLine(entry, "THIS PERSON IS DELETED."));
    return;
  }
  SourcePedigree pedigree(p_.source);
  FollowParent(pedigree, entry, r.father, ParentRole::kFather, lists_->next);
  // With fathers only, a generation holds at most one entry, numbered 1, 2, 4, 8 and so on.
  if (form_ != AhnentafelForm::kSingleSurname) {
    FollowParent(pedigree, entry, r.mother, ParentRole::kMother, lists_->next);
  }
  const NameOptions& o = p_.names();
  std::string name = DisplayName(r.name, 42, o.capitalsOnScreen, o.surnameFirst);
  // Padding to the full 42 columns keeps the vertical lines under each other.
  name.resize(42, ' ');
  TextDateStore& texts = p_.source.TextDates();
  ScreenLine(AhnentafelScreenLine(
      entry, name + kVerticalLine + FormatDateColumn(r.birthDate, p_.dates, texts) +
                 kVerticalLine + FormatDateColumn(r.deathDate, p_.dates, texts)));
}

void AhnentafelChart::PageCheck() {
  if (!Printing()) {
    // The count starts at 1 and reaches 21 after 20 lines, rows 5 to 24, which leaves row 25 for
    // the message. Testing for equality is enough because the check follows every single step of
    // the count.
    if (screenLines_ != kPauseAt) return;
    screenLines_ = 1;
    Screen& s = p_.screen;
    s.WriteText("Press any key to continue scanning, <ESC> to Exit.", 1, 25,
                p_.Attr(colour::kNormal));
    uint8_t k = p_.keys.ReadCommandCode();
    if (k == code::kExtended) p_.keys.ReadExtended(k);
    // Leave keys are turned into 'Y', the value that marks a chart broken off. A typed 'Y' ends it
    // as well.
    if (LeaveKeys()[k]) k = 'Y';
    key_ = k;
    goOn_ = k != 'Y';
    s.WriteText(Blanks(80), 1, 25, p_.Attr(colour::kNormal));
    return;
  }
  if (!pages_.PageFull()) return;
  const PrinterGeometry& g = p_.settings.geometry();
  OutputChannel& out = p_.channel;
  if (pages_.page() == 1) {
    out.WriteLine();
    p_.researcher.Print(out, g.normalWidth, g.normalMargin);
  }
  // The new page is begun before its heading is written, because the heading shows the page
  // number; the 2 stands for the heading and rule lines.
  pages_.NewPage(2);
  out.Write(std::string(1, kFormFeed));
  out.WriteLine(heading_ + " -p" + std::to_string(pages_.page()) + "-");
  EndLine();
}

// Returns at once when no key is waiting, so printing is not held up. The question takes the
// list's current row, which is then blanked, and the cursor is put back because the next list line
// goes where it stands.
void AhnentafelChart::CancelCheck(int entryIndex) {
  if (!p_.keys.KeyWaiting()) return;
  Screen& s = p_.screen;
  platform::VideoMemory& video = s.machine().video;
  const int col = video.CursorCol(), row = video.CursorRow();
  s.SetWindow(kWholeScreen);
  uint8_t answer = 0;
  p_.prompts.Prompt("Cancel the remainder of this Ahnentafel Chart (Y/N)", 1, row,
                    MakeKeySet({'Y', 'N'}), answer);
  s.SetWindow(WindowRect{1, kChartTop, 80, 25});
  s.WriteText(Blanks(80), 1, row, p_.Attr(colour::kNormal));
  video.SetCursor(col, row);
  if (answer != 'Y') return;
  // The list is cut after the entry just printed. With goOn_ false the generation finishes
  // normally and closes the print job, and 'Y' keeps it from adding the end-of-chart line.
  lists_->current.EndAt(entryIndex + 1);
  goOn_ = false;
  key_ = 'Y';
  Banner(" REMAINDER OF CHART CANCELLED ", false);
}

}  // namespace kscrib
