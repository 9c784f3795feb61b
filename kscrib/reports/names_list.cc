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
constexpr char kBar = static_cast<char>(179);
// The lines-since-pause value that asks for a rule, and the one a rule step leaves.
constexpr int kRuleWanted = 22, kAfterRule = 21;

std::string RightAligned(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

// ---- the menu ----

void NamesList::Run(Key& key) {
  if (!p_.source.IsRecord(1)) {
    key = code::kNoOp;
    return;
  }
  Screen& s = dialogue_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  Begin(key == code::kShiftF2);
  Menu(key);
  End();
  s.RestoreScreen(saved);
  s.SetWindow(window);
  key = code::kNoOp;
}

void NamesList::Menu(Key& key) {
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  const KeySet allowed = MakeKeySet({'A', 'C', 'S', code::kAnyExtended}) + leave + hot;
  for (;;) {
    dialogue_.prompts.Prompt("Select :  S)can Names,  A)dd Name,  C)lear,  Q)uit", 26, 1, allowed, key);
    if (IsExtendedKey(key)) {
      dialogue_.prompts.PassOn(key);
      continue;
    }
    if (leave[key]) return;
    if (hot[key]) {
      dialogue_.prompts.DispatchWithScreen(key);
      continue;
    }
    if (key == 'A') {
      int number = 0;
      dialogue_.editor.PersonNumberPrompt(number, 44, 1, key);
      if (p_.source.IsRecord(number)) {
        ListPerson(number);
        if (printing_) p_.channel.JobFinished();
      }
    } else if (key == 'C') {
      dialogue_.screen.ClearRows(kNamesFirstRow, 25);
      row_ = kNamesFirstRow;
    } else if (key == 'S') {
      ScanMenu(key);
    }
  }
}

void NamesList::ScanMenu(Key& key) {
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  const KeySet allowed = MakeKeySet({'G', 'L', 'N', 'S', code::kAnyExtended}) + leave + hot;
  for (;;) {
    dialogue_.prompts.Prompt("Scan by : N)umber, S)urname, G)iven name, L)ocation", 26, 1, allowed, key);
    if (IsExtendedKey(key)) {
      dialogue_.prompts.PassOn(key);
    } else if (hot[key] && !leave[key]) {
      dialogue_.prompts.DispatchWithScreen(key);
    } else {
      break;
    }
  }
  switch (key) {
    case CharKey('N'): {
      const int start = StartingPerson(key);
      if (p_.source.IsRecord(start)) ScanByNumber(start);
      break;
    }
    case CharKey('S'):
      ScanByNameDialogue(key);
      break;
    case CharKey('G'):
      ScanListDialogue(browse_.GivenNames(), static_cast<int>(BrowseOrder::kByGivenName), key);
      break;
    case CharKey('L'):
      ScanListDialogue(browse_.Locations(), static_cast<int>(BrowseOrder::kByLocation), key);
      break;
    default:
      break;
  }
  key = code::kNoOp;
}

int NamesList::StartingPerson(Key& key) {
  dialogue_.screen.WriteText("Select starting ", 26, 1, dialogue_.Attr(colour::kNormal));
  int number = 0;
  dialogue_.editor.PersonNumberPrompt(number, 50, 1, key);
  return number;
}

void NamesList::ScanByNameDialogue(Key& key) {
  Screen& s = dialogue_.screen;
  const KeySet ends = MakeKeySet({code::kEnter, code::kF10, code::kEsc});
  std::string surname, given, ditto;
  s.WriteText("Surname :" + std::string(46, ' '), 26, 1, dialogue_.Attr(colour::kNormal));
  dialogue_.editor.EditField(surname, ditto, 20, 35, 1, ends, key);
  if (key == code::kEsc) return;  // Esc leaves without a scan
  ditto.clear();
  s.WriteText("Given name :" + std::string(43, ' '), 26, 1, dialogue_.Attr(colour::kNormal));
  dialogue_.editor.EditField(given, ditto, 20, 38, 1, ends, key);
  if (key == code::kEsc) return;
  ScanByName(surname, given);
}

void NamesList::ScanListDialogue(SearchList& list, int order, Key& key) {
  if (list.Count() <= 0) {
    dialogue_.screen.sound().ErrorBeep();
    return;
  }
  const int start = StartingPerson(key);
  p_.settings.run().browseOrder = order;
  ScanList(list, start);
}

void NamesList::Opened(bool printing) {
  Screen& s = dialogue_.screen;
  if (!printing) {
    s.PutCells(strip_.data(), 0, kScreenBytes / 2);
    return;
  }
  s.ClearRows(1, 25);
  s.WriteText("<<< NAMES TO PRINTER >>>", 1, 1, dialogue_.Attr(colour::kError));
  const int from = Screen::Offset(26, 1);
  s.PutCells(strip_.data() + from, from, (Screen::Offset(1, kNamesFirstRow) - from) / 2);
  row_ = kNamesFirstRow;
}

void NamesList::ShowLine(const std::string& line) {
  Screen& s = dialogue_.screen;
  if (row_ >= 26) {
    std::array<uint8_t, 21 * 160> rows{};
    const int cells = static_cast<int>(rows.size()) / 2;
    s.ReadCells(Screen::Offset(1, kNamesFirstRow + 1), rows.data(), cells);
    s.PutCells(rows.data(), Screen::Offset(1, kNamesFirstRow), cells);
    s.WriteText(Blanks(80), 1, 25, dialogue_.Attr(colour::kNormal));
    row_ = 25;
  }
  if (row_ < kNamesFirstRow) row_ = kNamesFirstRow;
  s.WriteText(line, 1, row_, dialogue_.Attr(kListColour));
  ++row_;
}

bool NamesList::ScreenRuleTest() {
  return row_ > kNamesFirstRow &&
         dialogue_.screen.machine().video.Char(1, std::min(row_, 26) - 1) !=
             static_cast<uint8_t>(kDoubleRule);
}

void NamesList::ScreenRule() {
  if (ScreenRuleTest()) ShowLine(DoubleRules(80));
}

void NamesList::ShowStatus(bool printing) {
  dialogue_.screen.WriteText(
      Padded(printing ? "Currently sending to printer ..." : "Press any key to stop scanning. ",
             55),
      26, 1, dialogue_.Attr(colour::kNormal));
}

void NamesList::Wrapped() { dialogue_.screen.sound().SingleBeep(); }

void NamesList::Beep() { dialogue_.screen.sound().ErrorBeep(); }

bool NamesList::KeyPressed() { return dialogue_.keys.KeyWaiting(); }

bool NamesList::PauseShown() {
  Screen& s = dialogue_.screen;
  const bool waiting = dialogue_.keys.KeyWaiting();
  if (waiting) {
    dialogue_.keys.ReadCommandCode();  // the key that stopped the scan is dropped
  }
  s.WriteText(Padded("Press any key to continue scanning, <ESC> to Exit.", 55), 26, 1,
              dialogue_.Attr(colour::kNormal));
  s.GotoCell(77, 1);
  return waiting;
}

void NamesList::Closed() {
  const int from = Screen::Offset(1, 2);
  dialogue_.screen.ReadCells(from, strip_.data() + from, (kScreenBytes - from) / 2);
}

bool NamesList::PauseLeft() {
  Key key = dialogue_.keys.ReadCommandCode();
  if (IsExtendedKey(key)) dialogue_.prompts.PassOn(key);
  return LeaveKeys()[key];
}

// ---- the list ----

void NamesListing::Begin(bool printing) {
  keptOrder_ = p_.settings.run().browseOrder;
  printing_ = printing;
  started_ = false;
  stop_ = false;
  sincePause_ = 0;
  if (watch_ != nullptr) watch_->Opened(printing_);
  if (!printing_) return;
  lines_ = 0;
  page_ = 1;
}

// ---- the list lines ----

std::string NamesListing::ListLine(int number, const PersonRecord& r) {
  const NameOptions& o = p_.names();
  TextDateStore& texts = p_.source.TextDates();
  std::string line = RightAligned(number, 3) + " ";
  line += Padded(DisplayName(r.name, 38, o.capitalsOnScreen, o.surnameFirst), 38);
  line += kBar + FormatDateColumn(r.birthDate, p_.dates, texts);
  line += kBar + FormatDateColumn(r.deathDate, p_.dates, texts);
  line += kBar + RightAligned(r.father, 3);
  line += kBar + RightAligned(r.mother, 3);
  line += kBar + RightAligned(r.spouse, 3);
  return Padded(line, 80);
}

void NamesListing::ListPerson(int number) {
  PersonRecord r;
  if (!p_.source.IsRecord(number)) {
    // Record 0 is the file's header: never listed as a person.
    if (watch_ != nullptr) watch_->Beep();
  } else if (p_.source.Read(number, r) && r.status == 0) {
    if (watch_ != nullptr) watch_->ShowLine(ListLine(number, r));
  }
  ++sincePause_;
  if (!printing_) return;
  if (!started_) PageHeading();
  NarrativeParagraph paragraph(p_);
  lines_ += paragraph.Print(number, 0, NarrativeMode::kPlain);
  PageCheck();
}

void NamesListing::RuleStep() {
  if (sincePause_ == kRuleWanted) {
    if (watch_ != nullptr) watch_->ScreenRule();
    if (printing_ && started_) {
      PrintedRule();
      ++lines_;
      PageCheck();
    }
  }
  sincePause_ = kAfterRule;
  stop_ = true;
}

void NamesListing::Status() {
  if (watch_ != nullptr) watch_->ShowStatus(printing_);
}

bool NamesListing::KeyWaiting() { return watch_ != nullptr && watch_->KeyPressed(); }

bool NamesListing::Pause() {
  if (watch_ == nullptr) {  // nobody watches: the scan ends at its first pause
    if (printing_) p_.channel.JobFinished();
    stop_ = false;
    return true;
  }
  const bool waiting = watch_->PauseShown();
  if (printing_) p_.channel.JobFinished();
  const bool leave = watch_->PauseLeft();
  stop_ = false;
  if (leave && printing_ && waiting && started_) PrintedRule();
  return leave;
}

void NamesListing::WrapSignal() {
  if (watch_ != nullptr) watch_->Wrapped();
}

// ---- the scans ----

template <typename Next>
void NamesListing::Batches(int first, Next next) {
  int person = first;
  sincePause_ = kRuleWanted;
  do {
    Status();
    RuleStep();
    sincePause_ = 0;
    stop_ = false;
    do {
      if (printing_ || sincePause_ <= 20) {
        ListPerson(person);
        person = next();
      }
      if (KeyWaiting()) break;
    } while ((printing_ || sincePause_ <= 20) && (!printing_ || !stop_));
  } while (!Pause());
}

void NamesListing::ScanByNumber(int start) {
  if (!p_.source.IsRecord(start)) return;
  int person = start;
  Batches(start, [&] {
    ++person;
    if (!p_.source.IsRecord(person)) {
      sincePause_ = kRuleWanted;
      RuleStep();
      WrapSignal();
      person = 1;
    }
    return person;
  });
}

void NamesListing::ScanList(SearchList& list, int start) {
  const int count = list.Count();
  if (count <= 0) return;
  // The list is put on the starting person as the browse order would; an entry below it
  // moves on to the next.
  if (start > 0) list.KeepInLine(start);
  int index = std::clamp(list.Index(), 1, count);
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

bool NamesListing::NextPersonKey(int& data, std::string& key) {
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

void NamesListing::ScanByName(const std::string& surname, const std::string& given) {
  std::string text;
  if (!surname.empty() || !given.empty()) {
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
  } else if (!printing_ && watch_ != nullptr) {
    watch_->ScreenRule();
  }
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
        sincePause_ = kRuleWanted;
        RuleStep();
        // The first person that does not match is listed after the pause.
        if (!names.Previous(data, key)) names.ClearPosition();
      }
      if (!names.Next(data, key) || IsCemeteryKey(key)) {
        sincePause_ = kRuleWanted;
        RuleStep();
        names.ClearPosition();
        if (!NextPersonKey(data, key)) return;
        WrapSignal();
      }
      if (KeyWaiting()) break;
    } while ((printing_ || sincePause_ != kAfterRule) && (!printing_ || !stop_));
  } while (!Pause());
}

// ---- printing ----

void NamesListing::PrintedRule() {
  const PrinterGeometry& g = p_.settings.geometry();
  p_.channel.Blanks(g.normalMargin);
  p_.channel.WriteLine(Repeat('=', g.normalWidth - g.normalMargin));
}

void NamesListing::PageHeading() {
  OutputChannel& out = p_.channel;
  const PrinterGeometry& g = p_.settings.geometry();
  const Options& options = p_.settings.options();
  if (!started_) {
    out.ResetPrinter();
    if (options.eightLinesPerInch) out.WriteControl(5);
  }
  if (page_ == 2) {
    out.WriteLine();
    p_.researcher.Print(out, g.normalWidth, g.normalMargin);
  }
  if (page_ != 1) out.Write(std::string(1, kFormFeed));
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
  ++page_;
  lines_ = 3;
  started_ = true;
}

void NamesListing::PageCheck() {
  const Options& options = p_.settings.options();
  const int perPage = options.eightLinesPerInch ? options.linesPerPage8 : options.linesPerPage6;
  if (page_ == 2 ? lines_ + 2 > perPage : lines_ > perPage) PageHeading();
}

void NamesListing::End() {
  if (printing_ && started_) {
    OutputChannel& out = p_.channel;
    if (out.Destination() != destination::kPrinter || out.PrinterReady()) {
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
  browse_.KeepInLine(browse_.Browsed());
  if (watch_ != nullptr) watch_->Closed();
}

}  // namespace kscrib
