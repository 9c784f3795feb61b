/*
 * Builds a list of persons on the screen, one line each, and when printing also sends a narrative
 * paragraph of each to the output channel. A list lives on between uses because End copies the
 * screen into the strip and a later Begin shows it again. The scans work in batches: persons are
 * listed until a screenful is reached, a rule is due or a key is waiting, and Pause then asks
 * whether to go on. RuleStep tells the scan loops that a batch is over through sincePause_ and
 * stop_.
 */
#include "kscrib/reports/names_list.h"

#include <algorithm>
#include <array>

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/persons/person_browse.h"
#include "kscrib/reports/narrative.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kListColour = 8;
// In the PC character set 179 is a single vertical line and 205 a double horizontal one.
constexpr char kBar = static_cast<char>(179);
constexpr char kScreenRule = static_cast<char>(205);
// The lines-since-pause value that asks for a rule, and the one a rule step leaves.
constexpr int kRuleWanted = 22, kAfterRule = 21;

// Pads on the left, so 7 in width 3 gives two blanks and the digit. A number wider than the column
// is returned whole and pushes the rest of the line to the right.
std::string RightAligned(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

// ---- the menu ----

void NamesList::Run(uint8_t& key) {
  // A file without person 1 has nothing to list. This is tested before the screen is saved, so
  // there is nothing to put back.
  if (!p_.source.IsRecord(1)) {
    key = code::kNoOp;
    return;
  }
  Screen& s = p_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  Begin(key == code::kShiftF2);
  Menu(key);
  // End must come before RestoreScreen: it takes the list for the strip from the screen, which the
  // restore overwrites.
  End();
  s.RestoreScreen(saved);
  s.SetWindow(window);
  key = code::kNoOp;
}

void NamesList::Begin(bool printing) {
  Screen& s = p_.screen;
  // ScanListDialogue changes the browse order during a use; End puts this value back.
  keptOrder_ = p_.settings.run().browseOrder;
  printing_ = printing;
  started_ = false;
  stop_ = false;
  sincePause_ = 0;
  // The row counter is left alone here, so new lines go below those of the last use.
  if (!printing_) {
    s.PutCells(strip_.data(), 0, kScreenBytes / 2);
    return;
  }
  s.ClearRows(1, 25);
  s.WriteText("<<< NAMES TO PRINTER >>>", 1, 1, p_.Attr(colour::kError));
  // Only columns 26 to 80 of row 1 and all of rows 2 and 3 come from the strip, which leaves the
  // title just written at the left of row 1. Offsets are in bytes and a cell has two, hence the
  // division.
  const int from = Screen::Offset(26, 1);
  s.PutCells(strip_.data() + from, from, (Screen::Offset(1, kNamesFirstRow) - from) / 2);
  lines_ = 0;
  page_ = 1;
  row_ = kNamesFirstRow;
}

void NamesList::Menu(uint8_t& key) {
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  const KeySet allowed = MakeKeySet({'A', 'C', 'S', code::kExtended}) + leave + hot;
  for (;;) {
    p_.prompts.Prompt("Select :  S)can Names,  A)dd Name,  C)lear,  Q)uit", 26, 1, allowed, key);
    if (key == code::kExtended) {
      p_.prompts.PassOn(key);
      continue;
    }
    // Leave keys are tested before hot keys, so a key in both sets leaves the menu.
    if (leave[key]) return;
    if (hot[key]) {
      p_.prompts.DispatchWithScreen(key);
      continue;
    }
    if (key == 'A') {
      int number = 0;
      p_.editor.PersonNumberPrompt(number, 44, 1, key);
      if (p_.source.IsRecord(number)) {
        ListPerson(number);
        if (printing_) p_.channel.JobFinished();
      }
    } else if (key == 'C') {
      p_.screen.ClearRows(kNamesFirstRow, 25);
      row_ = kNamesFirstRow;
    } else if (key == 'S') {
      ScanMenu(key);
    }
  }
}

void NamesList::ScanMenu(uint8_t& key) {
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  const KeySet allowed = MakeKeySet({'G', 'L', 'N', 'S', code::kExtended}) + leave + hot;
  for (;;) {
    p_.prompts.Prompt("Scan by : N)umber, S)urname, G)iven name, L)ocation", 26, 1, allowed, key);
    if (key == code::kExtended) {
      p_.prompts.PassOn(key);
    } else if (hot[key] && !leave[key]) {
      p_.prompts.DispatchWithScreen(key);
    } else {
      break;
    }
  }
  switch (key) {
    case 'N': {
      const int start = StartingPerson(key);
      if (p_.source.IsRecord(start)) ScanByNumber(start);
      break;
    }
    case 'S':
      ScanByNameDialogue(key);
      break;
    case 'G':
      ScanListDialogue(browse_.GivenNames(), static_cast<int>(BrowseOrder::kByGivenName), key);
      break;
    case 'L':
      ScanListDialogue(browse_.Locations(), static_cast<int>(BrowseOrder::kByLocation), key);
      break;
    default:
      break;
  }
  key = code::kNoOp;
}

int NamesList::StartingPerson(uint8_t& key) {
  p_.screen.WriteText("Select starting ", 26, 1, p_.Attr(colour::kNormal));
  int number = 0;
  p_.editor.PersonNumberPrompt(number, 50, 1, key);
  return number;
}

void NamesList::ScanByNameDialogue(uint8_t& key) {
  Screen& s = p_.screen;
  const KeySet ends = MakeKeySet({code::kEnter, code::kF10, code::kEsc});
  std::string surname, given, ditto;
  // The text and its blanks fill 55 columns, 26 to 80, and so wipe the prompt before. "Given name
  // :" is 3 characters longer and takes 43 blanks in place of 46.
  s.WriteText("Surname :" + std::string(46, ' '), 26, 1, p_.Attr(colour::kNormal));
  p_.editor.EditField(surname, ditto, 20, 35, 1, ends, key);
  if (key == code::kEsc) return;  // Esc leaves without a scan
  ditto.clear();
  s.WriteText("Given name :" + std::string(43, ' '), 26, 1, p_.Attr(colour::kNormal));
  p_.editor.EditField(given, ditto, 20, 38, 1, ends, key);
  if (key == code::kEsc) return;
  ScanByName(surname, given);
}

void NamesList::ScanListDialogue(SearchList& list, int order, uint8_t& key) {
  if (list.Count() <= 0) {
    p_.screen.sound().ErrorBeep();
    return;
  }
  const int start = StartingPerson(key);
  // Set only once the list is known to hold entries; it stays in force until End.
  p_.settings.run().browseOrder = order;
  ScanList(list, start);
}

// ---- the list lines ----

std::string NamesList::ListLine(int number, const PersonRecord& r) {
  const NameOptions& o = p_.names();
  TextDateStore& texts = p_.source.TextDates();
  // The columns add up to 80: number and blank 4, name 38, two dates of 12 with their bars 26, and
  // three numbers of 3 with their bars 12.
  std::string line = RightAligned(number, 3) + " ";
  line += Padded(DisplayName(r.name, 38, o.capitalsOnScreen, o.surnameFirst), 38);
  line += kBar + FormatDateColumn(r.birthDate, p_.dates, texts);
  line += kBar + FormatDateColumn(r.deathDate, p_.dates, texts);
  line += kBar + RightAligned(r.father, 3);
  line += kBar + RightAligned(r.mother, 3);
  line += kBar + RightAligned(r.spouse, 3);
  return Padded(line, 80);
}

void NamesList::WriteListLine(const std::string& line) {
  Screen& s = p_.screen;
  // Row 26 means that rows 4 to 25 are full. The scroll waits until another line arrives: rows 5
  // to 25 move up by one through a buffer of 21 rows of 160 bytes, and the new line goes into row
  // 25.
  if (row_ >= 26) {
    std::array<uint8_t, 21 * 160> rows{};
    const int cells = static_cast<int>(rows.size()) / 2;
    s.ReadCells(Screen::Offset(1, kNamesFirstRow + 1), rows.data(), cells);
    s.PutCells(rows.data(), Screen::Offset(1, kNamesFirstRow), cells);
    s.WriteText(Blanks(80), 1, 25, p_.Attr(colour::kNormal));
    row_ = 25;
  }
  if (row_ < kNamesFirstRow) row_ = kNamesFirstRow;
  s.WriteText(line, 1, row_, p_.Attr(kListColour));
  ++row_;
}

void NamesList::ListPerson(int number) {
  PersonRecord r;
  if (!p_.source.IsRecord(number)) {
    // Record 0 is the file's header: never listed as a person.
    p_.screen.sound().ErrorBeep();
  } else if (p_.source.Read(number, r) && r.status == 0) {
    WriteListLine(ListLine(number, r));
  }
  // Deleted persons count too, though they get no line, so a full batch can show fewer than 21
  // lines.
  ++sincePause_;
  if (!printing_) return;
  // The heading waits for the first paragraph, so a use that lists nobody starts no document.
  if (!started_) PageHeading();
  NarrativeParagraph paragraph(p_);
  lines_ += paragraph.Print(number, 0, NarrativeMode::kPlain);
  // Checking after the paragraph puts page breaks between paragraphs.
  PageCheck();
}

// True when the last line written is not a rule. An empty list gives false, so the list neither
// starts with a rule nor shows two in a row.
bool NamesList::ScreenRuleTest() {
  return row_ > kNamesFirstRow &&
         p_.screen.machine().video.Char(1, std::min(row_, 26) - 1) != static_cast<uint8_t>(kScreenRule);
}

void NamesList::RuleStep() {
  // Callers set 22 to have the rule drawn. With any other count the step draws nothing but still
  // marks the batch as ended.
  if (sincePause_ == kRuleWanted) {
    if (ScreenRuleTest()) WriteListLine(std::string(80, kScreenRule));
    if (printing_ && started_) {
      PrintedRule();
      ++lines_;
      PageCheck();
    }
  }
  sincePause_ = kAfterRule;
  stop_ = true;
}

void NamesList::Status() {
  p_.screen.WriteText(
      Padded(printing_ ? "Currently sending to printer ..." : "Press any key to stop scanning. ",
             55),
      26, 1, p_.Attr(colour::kNormal));
}

bool NamesList::Pause() {
  Screen& s = p_.screen;
  // A waiting key is the one that stopped the batch. It is dropped, with its scan code if
  // extended, so that it is not taken as the answer to the prompt below.
  const bool waiting = p_.keys.KeyWaiting();
  if (waiting) {
    uint8_t dropped = p_.keys.ReadCommandCode();
    if (dropped == code::kExtended) p_.keys.ReadScan();
  }
  s.WriteText(Padded("Press any key to continue scanning, <ESC> to Exit.", 55), 26, 1,
              p_.Attr(colour::kNormal));
  s.GotoCell(77, 1);
  if (printing_) p_.channel.JobFinished();
  uint8_t key = p_.keys.ReadCommandCode();
  if (key == code::kExtended) p_.prompts.PassOn(key);
  stop_ = false;
  const bool leave = LeaveKeys()[key];
  // A batch cut short by a key has not had its rule from RuleStep, so leaving prints one here.
  if (leave && printing_ && waiting && started_) PrintedRule();
  return leave;
}

void NamesList::WrapSignal() { p_.screen.sound().SingleBeep(); }

// ---- the scans ----

template <typename Next>
void NamesList::Batches(int first, Next next) {
  int person = first;
  // Asks for a rule between the earlier lines and this scan.
  sincePause_ = kRuleWanted;
  do {
    Status();
    RuleStep();
    // Undoes the end marks that RuleStep has just set; otherwise a screen batch would list nobody.
    // Counts 0 to 20 then allow 21 persons.
    sincePause_ = 0;
    stop_ = false;
    do {
      if (printing_ || sincePause_ <= 20) {
        ListPerson(person);
        // The next person is fetched before the pause. At a wrap, next calls RuleStep, which ends
        // the batch, and person already holds the start of the next one.
        person = next();
      }
      if (p_.keys.KeyWaiting()) break;
    } while ((printing_ || sincePause_ <= 20) && (!printing_ || !stop_));
  } while (!Pause());
}

void NamesList::ScanByNumber(int start) {
  if (!p_.source.IsRecord(start)) return;
  int person = start;
  Batches(start, [&] {
    ++person;
    // The first number without a record is taken as the end of the file: with 41 persons, 42 gives
    // the rule and the scan goes on at 1.
    if (!p_.source.IsRecord(person)) {
      sincePause_ = kRuleWanted;
      RuleStep();
      WrapSignal();
      person = 1;
    }
    return person;
  });
}

void NamesList::ScanList(SearchList& list, int start) {
  const int count = list.Count();
  if (count <= 0) return;
  // The list is put on the starting person as the browse order would; an entry below it
  // moves on to the next.
  if (start > 0) list.KeepInLine(start);
  int index = std::clamp(list.Index(), 1, count);
  // With entries 3, 7 and 10 and a start of 5, a list standing on 3 moves on to 7. From the last
  // entry it goes round to the first.
  if (start > 0 && list.Place() == ListPlace::kAfter && ++index > count) index = 1;
  if (!p_.source.IsRecord(start)) return;
  Batches(list.PersonAt(index), [&] {
    if (++index > count) {
      sincePause_ = kRuleWanted;
      RuleStep();
      WrapSignal();
      index = 1;
    }
    return list.PersonAt(index);
  });
}

// Cemetery keys share the index, and the first one met counts as the end of the persons. Clearing
// the position makes the following Next start from the first item.
bool NamesList::NextPersonKey(int& data, std::string& key) {
  KeyIndex& names = browse_.NameIndex();
  // Two ends met: the index holds no person key.
  for (int ends = 0; ends < 2;) {
    if (!names.Next(data, key)) {
      ++ends;
      continue;
    }
    if (!IsCemeteryKey(key)) return true;
    names.ClearPosition();
    ++ends;
  }
  return false;
}

void NamesList::ScanByName(const std::string& surname, const std::string& given) {
  std::string text;
  if (!surname.empty() || !given.empty()) {
    // The separator is added even without a given name, so BAKER does not match BAKERSON.
    text = surname + std::string(1, kNameSeparator) + given;
  } else {
    PersonRecord r;
    if (p_.source.Read(browse_.Browsed(), r)) text = r.name;
  }
  const int prefixChars = static_cast<int>(text.size());
  const std::string prefix = NameKey(text);
  KeyIndex& names = browse_.NameIndex();
  std::string key = prefix;
  int data = 0;
  if (!names.Search(data, key) || IsCemeteryKey(key)) {
    // Past every person: from the last person key backwards.
    names.ClearPosition();
    bool found = false;
    for (int items = 0; !found && names.Previous(data, key); ++items) found = !IsCemeteryKey(key);
    if (!found) return;
  } else if (!printing_ && ScreenRuleTest()) {
    WriteListLine(std::string(80, kScreenRule));
  }
  // Changes to false once, at the first name outside the prefix. That name causes the rule; from
  // then on persons are listed without a test.
  bool matching = true;
  do {
    Status();
    sincePause_ = 0;
    do {
      const bool wasMatching = matching;
      if (matching && !NameKeyPrefixMatches(prefix, prefixChars, key)) matching = false;
      if (matching || !wasMatching) {
        ListPerson(data);
      } else {
        // After the last BAKER the scan meets BAKERSON: it draws the rule and steps back one item,
        // so that the Next below gives BAKERSON again for the batch after the pause. If there is
        // no item before it, the cleared position has the same effect.
        sincePause_ = kRuleWanted;
        RuleStep();
        // The first person that does not match is listed after the pause.
        if (!names.Previous(data, key)) names.ClearPosition();
      }
      if (!names.Next(data, key) || IsCemeteryKey(key)) {
        sincePause_ = kRuleWanted;
        RuleStep();
        names.ClearPosition();
        // The position was just cleared, so the search runs from the first item and the scan
        // continues at the first person.
        if (!NextPersonKey(data, key)) return;
        WrapSignal();
      }
      if (p_.keys.KeyWaiting()) break;
    } while ((printing_ || sincePause_ != kAfterRule) && (!printing_ || !stop_));
  } while (!Pause());
}

// ---- printing ----

void NamesList::PrintedRule() {
  const PrinterGeometry& g = p_.settings.geometry();
  p_.channel.Blanks(g.normalMargin);
  p_.channel.WriteLine(Repeat('=', g.normalWidth - g.normalMargin));
}

void NamesList::PageHeading() {
  OutputChannel& out = p_.channel;
  const PrinterGeometry& g = p_.settings.geometry();
  const Options& options = p_.settings.options();
  if (!started_) {
    out.ResetPrinter();
    if (options.eightLinesPerInch) out.WriteControl(5);
  }
  // page_ is still 2 when page 1 is full, so the researcher line goes to its foot, before the form
  // feed.
  if (page_ == 2) {
    out.WriteLine();
    p_.researcher.Print(out, g.normalWidth, g.normalMargin);
  }
  if (page_ != 1) out.Write(std::string(1, kFormFeed));
  // With a margin of 5 and a width of 95 the gap is (95 - 5 - 42) / 2 = 24 blanks. The max calls
  // keep a narrow page from asking for a negative number of blanks.
  std::string heading = std::string(std::max(g.normalMargin, 0), ' ') + "THE KINSCRIBE " +
                        std::string(std::max((g.normalWidth - g.normalMargin - 42) / 2, 0), ' ') +
                        "NAMES LIST";
  heading = heading.substr(0, 80);
  if (page_ == 1) {
    const std::string date = ChartDate(p_.dates.today);
    const int room = g.normalWidth - static_cast<int>(heading.size());
    heading += std::string(std::max(room - static_cast<int>(date.size()), 0), ' ') + date;
  } else {
    heading += " -p" + std::to_string(page_) + "-";
  }
  out.WriteLine(heading);
  PrintedRule();
  // From here until the next heading page_ is one more than the page being filled.
  ++page_;
  lines_ = 3;
  started_ = true;
}

void NamesList::PageCheck() {
  const Options& options = p_.settings.options();
  const int perPage = options.eightLinesPerInch ? options.linesPerPage8 : options.linesPerPage6;
  // Page 1 keeps two lines for the blank line and the researcher line. At 60 lines a page it
  // breaks from 59 on, later pages from 61.
  if (page_ == 2 ? lines_ + 2 > perPage : lines_ > perPage) PageHeading();
}

void NamesList::End() {
  if (printing_ && started_) {
    OutputChannel& out = p_.channel;
    // A printer that is not ready gets no closing text; the job is just finished. Other
    // destinations are not asked.
    if (out.Destination() != destination::kPrinter || out.PrinterReady()) {
      // Still on page 1, so no page break has printed the researcher line yet.
      if (page_ == 2) {
        const PrinterGeometry& g = p_.settings.geometry();
        out.WriteLine();
        p_.researcher.Print(out, g.normalWidth, g.normalMargin);
      }
      EndReportJob(out);
    } else {
      out.JobFinished();
    }
  }
  started_ = false;
  p_.settings.run().browseOrder = keptOrder_;
  // The order must be back in the settings first, because KeepInLine moves the position of the
  // order it finds there.
  browse_.KeepInLine(browse_.Browsed());
  Screen& s = p_.screen;
  // Row 1 holds the prompt and is left out of the copy.
  const int from = Screen::Offset(1, 2);
  s.ReadCells(from, strip_.data() + from, (kScreenBytes - from) / 2);
}

}  // namespace kscrib
