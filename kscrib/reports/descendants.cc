/*
 * Lists a person's descendants depth first, on the screen and, when asked, on the printer too. Run
 * asks for a person and List does the walk: Descend follows first children down, Advance moves to
 * the next sibling or back up, and levels_ with depth_ holds the path between them. Lines go out
 * through PersonLine, which ends in AfterLine for scrolling, page breaks, pauses and cancelling.
 * stopped_ ends the walk from there, and active_ tells Totals that Heading opened a print job that
 * must be closed.
 */
#include "kscrib/reports/descendants.h"

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kFirstRow = 3;
constexpr size_t kMaxHeading = 160;
constexpr char kListing[] = "         Listing descendants ...";
constexpr char kSending[] = "Currently sending to printer ...";

// The marker before a printed line at indentation i: every fifth from the sixth stands out.
const char* Marker(int i) { return i != 1 && i % 5 == 1 ? "|  " : "-  "; }

}  // namespace

int DescendantList::Margin() const { return p_.settings.geometry().compressedMargin + 3; }

void DescendantList::Status(const std::string& text) {
  p_.screen.WriteText(Blanks(45), 36, 1, p_.Attr(colour::kNormal));
  p_.screen.WriteText(text, 36, 1, p_.Attr(colour::kNormal));
}

void DescendantList::Run(uint8_t& key) {
  Screen& s = p_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  printing_ = key == code::kShiftF6;
  const int from = Screen::Offset(1, kFirstRow);
  // Brings back the rows from 3 down as the last run left them in prepared_. Offsets count bytes
  // and a cell has two, hence the halving.
  s.PutCells(prepared_.data() + from, from, (kScreenBytes - from) / 2);
  s.WriteText(Blanks(80), 1, 1, p_.Attr(colour::kNormal));
  s.WriteText(printing_ ? "<<< DESCENDANTS TO PRINTER >>>" : "<<< DESCENDANTS SCREEN >>>", 1, 1,
              p_.Attr(colour::kTitle));
  s.WriteText(DoubleRules(80), 1, 2, p_.Attr(colour::kNormal));
  for (;;) {
    p_.prompts.Prompt("Select :  P)erson #,   Q)uit", 36, 1, PersonSelectionSet(), key);
    if (key == code::kExtended) {
      p_.prompts.PassOn(key);
      continue;
    }
    if (key != 'P') break;
    stopped_ = false;
    active_ = false;
    count_ = 0;
    int number = 0;
    p_.editor.PersonNumberPrompt(number, 54, 1, key);
    if (!p_.source.IsRecord(number) || !Confirm(number)) continue;
    List(number, printing_);
  }
  s.SaveScreen(prepared_);
  s.RestoreScreen(saved);
  s.SetWindow(window);
  key = code::kNoOp;
}

bool DescendantList::Confirm(int person) {
  Screen& s = p_.screen;
  PersonRecord r;
  // An unreadable or deleted person is refused before the old listing is cleared.
  if (!p_.source.Read(person, r) || r.status != 0) return false;
  s.ClearRows(kFirstRow, 25);
  const NameOptions& o = p_.names();
  s.WriteText("Gen  0 " + NameWithNumber(r.name, 64, o.capitalsOnScreen, o.surnameFirst,
                                         o.idNumbersSuppressed, person),
              1, kFirstRow, p_.Attr(colour::kNormal));
  s.WriteText(printing_ ? "Print" : " List", 36, 1, p_.Attr(colour::kNormal));
  uint8_t answer = 0;
  p_.prompts.Prompt(" this individual's descendants (Y/N)", 41, 1,
                    MakeKeySet({'Y', 'N', code::kEsc, code::kF10}), answer);
  return answer == 'Y';
}

void DescendantList::List(int person, bool printing) {
  printing_ = printing;
  stopped_ = false;
  active_ = false;
  count_ = 0;
  levels_ = {};
  depth_ = 0;
  levels_[0].person = person;
  // On the screen Confirm has already put the starting person on row 3, so the list begins on row
  // 4. For the printer Heading sends that person through PersonLine, which writes row 3 again.
  row_ = printing_ ? kFirstRow : kFirstRow + 1;
  screenLines_ = 4;
  Heading(person);
  Descend();
  while (depth_ > 0 && !stopped_) Advance();
  Totals();
}

void DescendantList::Heading(int person) {
  Status(printing_ ? kSending : kListing);
  if (!printing_) return;
  active_ = true;
  OutputChannel& out = p_.channel;
  const Options& options = p_.settings.options();
  const int width = p_.settings.geometry().compressedWidth;
  const int margin = Margin();
  const std::string name = UpperCase(DisplayName(ChartName(p_.source, person), width - margin - 43,
                                                 p_.names().capitalsOnPrinter, false));
  out.ResetPrinter();
  int linesPerPage = options.linesPerPage6;
  // The control code and the line count have to change together, or page breaks would fall in the
  // wrong place.
  if (options.eightLinesPerInch) {
    out.WriteControl(5);
    linesPerPage = options.linesPerPage8;
  }
  out.WriteControl(3);
  pages_.Start(linesPerPage);
  heading_ = (Blanks(margin) + "THE KINSCRIBE " +
              Blanks((width - margin - 43 - static_cast<int>(name.size())) / 2 - 2) +
              "DESCENDANTS OF " + name)
                 .substr(0, kMaxHeading);
  out.Write(heading_);
  const std::string date = ChartDate(p_.dates.today);
  out.WriteLine(Blanks(width - static_cast<int>(heading_.size()) - static_cast<int>(date.size())) +
                date);
  RuleLine();
  // PersonLine writes no margin itself; SpouseLine and ChildLine do it for their own lines.
  out.Blanks(margin);
  out.WriteControl(8);
  // The heading and the rule are the two lines already on the page. They have to be counted before
  // PersonLine adds its own.
  pages_.SetLines(2);
  PersonLine(person, 0, "");
  out.WriteControl(9);
}

void DescendantList::RuleLine() {
  const int width = p_.settings.geometry().compressedWidth;
  p_.channel.Blanks(Margin());
  p_.channel.WriteLine(Repeat('=', width - Margin()));
}

void DescendantList::ResearcherLine() {
  p_.channel.Blanks(Margin());
  p_.channel.WriteLine(p_.researcher.namePart + p_.researcher.additionalPart);
}

void DescendantList::Push(const ChildItem& item) {
  ++depth_;
  levels_[depth_] = Level{item.child, 0, item.key};
}

// A spouse line appears where the other parent differs from the previous child's: children by 8, 8
// and 9 give one before the first and one before the third. otherParent starts at 0, so a first
// child with no other parent recorded gets none.
void DescendantList::ChildFound() {
  const int other = PersonFromKey(levels_[depth_].key, 2);
  if (other != levels_[depth_ - 1].otherParent && !stopped_) SpouseLine(other);
  if (!stopped_) ChildLine();
}

void DescendantList::Descend() {
  const int limit = std::min(p_.settings.run().generations, kDescentLevels - 1);
  ChildItem item;
  while (depth_ < limit && !stopped_ && p_.source.FirstChild(levels_[depth_].person, item)) {
    Push(item);
    ChildFound();
  }
}

// When no sibling is left, the level is dropped and the next call goes on with the parent's
// siblings. For children A and B, where A has a child C, the order is A, C, B.
void DescendantList::Advance() {
  if (stopped_) return;
  Level& top = levels_[depth_];
  ChildItem next;
  if (p_.source.NextChild(ChildItem{top.key, top.person}, next)) {
    // The next sibling starts afresh: the other parent of the last one's children is not
    // his or hers.
    top = Level{next.child, 0, next.key};
    ChildFound();
    Descend();
  } else {
    top = Level{};
    --depth_;
  }
}

void DescendantList::Markers(int upTo) {
  for (int i = 1; i <= upTo; ++i) p_.channel.Write(Marker(i));
}

void DescendantList::SpouseLine(int other) {
  levels_[depth_ - 1].otherParent = other;
  if (printing_) {
    p_.channel.Blanks(Margin());
    Markers(depth_ - 1);
    p_.channel.Write("sp-");
  }
  PersonLine(other, depth_ - 1, "s-");
}

void DescendantList::ChildLine() {
  if (printing_) {
    p_.channel.Blanks(Margin());
    Markers(depth_);
    p_.channel.Write(std::to_string(depth_) + (depth_ < 10 ? "--" : "-"));
  }
  p_.screen.WriteText(" " + std::to_string(count_) + " ", 69, 1, p_.Attr(colour::kNormal));
  // Counts child lines, not the starting person or spouses; someone reached by two lines of
  // descent counts twice.
  ++count_;
  PersonLine(levels_[depth_].person, depth_, "");
}

void DescendantList::PersonLine(int number, int level, const std::string& prefix) {
  if (number > kMaxPersons) return;
  // Number 0 is an other parent not recorded.
  const std::string stored =
      number == 0 ? "LISTED" + std::string(1, kNameSeparator) + "NOT" : ChartName(p_.source, number);
  const NameOptions& o = p_.names();
  auto named = [&](int width, bool capitals) {
    if (number == 0) return DisplayName(stored, width, capitals, o.surnameFirst);
    return NameWithNumber(stored, width, capitals, o.surnameFirst, o.idNumbersSuppressed, number);
  };
  std::string line = "Gen " + std::string(level < 10 ? " " : "") + std::to_string(level) + " ";
  for (int i = 1; i <= level; ++i) line += i % 5 == 0 ? "+ " : "- ";
  // "Gen nn " takes 7 columns and the indent 2 a level, so a width of 73 - 2 * depth_ fills the
  // row to 80. A spouse stands one level higher, and the two columns saved go to the prefix.
  line += prefix + named(73 - 2 * depth_, o.capitalsOnScreen);
  line.resize(80, ' ');
  p_.screen.WriteText(line, 1, row_, p_.Attr(colour::kNormal));
  if (printing_) {
    std::string text = named(kPersonLineWidth - 3 * depth_ - 1, o.capitalsOnPrinter);
    int used = 3 * depth_ + static_cast<int>(text.size());
    PersonRecord r;
    if (number != 0 && p_.source.Read(number, r) && r.status == 0) {
      TextDateStore& texts = p_.source.TextDates();
      std::string birth = FormatDate(r.birthDate, DateMode::kFull, p_.dates, texts);
      if (!birth.empty()) {
        birth = " b. " + birth;
        // Strictly less leaves room for the closing period. A birth that does not fit is left out
        // whole, and a shorter death text may still go in.
        if (static_cast<int>(birth.size()) + used < kPersonLineWidth) {
          text += birth;
          used += static_cast<int>(birth.size());
        }
      }
      std::string death = FormatDate(r.deathDate, DateMode::kFull, p_.dates, texts);
      if (!death.empty()) {
        death = (UpperCase(death).find("LIVING") != std::string::npos ? "; " : "; d. ") + death;
        if (static_cast<int>(death.size()) + used < kPersonLineWidth) text += death;
      }
    }
    p_.channel.WriteLine(text + ".");
    pages_.Add(1);
  }
  AfterLine();
}

void DescendantList::NextRow() {
  if (row_ < 25) {
    ++row_;
    return;
  }
  Screen& s = p_.screen;
  // Rows 4 to 25 are 22 rows of 160 bytes; they move up by one, and row_ stays on 25.
  std::array<uint8_t, 22 * 160> rows{};
  const int cells = static_cast<int>(rows.size()) / 2;
  s.ReadCells(Screen::Offset(1, kFirstRow + 1), rows.data(), cells);
  s.PutCells(rows.data(), Screen::Offset(1, kFirstRow), cells);
  s.WriteText(Blanks(80), 1, 25, p_.Attr(colour::kNormal));
}

void DescendantList::AfterLine() {
  NextRow();
  ++screenLines_;
  if (printing_) {
    PageCheck();
  } else if (screenLines_ >= 25) {
    // Counting from 4, the 21st line makes 25: rows 4 to 24 are full and row 25 is free for the
    // prompt. Later rounds scroll, and again bring 21 new lines.
    Screen& s = p_.screen;
    s.WriteText("Press any key to continue scanning, <ESC> to Exit.", 1, 25,
                p_.Attr(colour::kNormal));
    uint8_t k = p_.keys.ReadCommandCode();
    if (k == code::kExtended) p_.keys.ReadExtended(k);
    if (LeaveKeys()[k]) stopped_ = true;
    s.WriteText(Blanks(80), 1, 25, p_.Attr(colour::kNormal));
    screenLines_ = 4;
  }
  CancelCheck();
}

void DescendantList::PageCheck() {
  if (!pages_.PageFull()) return;
  OutputChannel& out = p_.channel;
  // The researcher line belongs on page 1; Totals adds it when the list ends there.
  if (pages_.page() == 1) {
    RuleLine();
    ResearcherLine();
  }
  // NewPage comes before the heading, which prints the new page number; the 2 again counts heading
  // and rule.
  pages_.NewPage(2);
  out.Write(std::string(1, kFormFeed));
  out.WriteLine(heading_ + " -p" + std::to_string(pages_.page()) + "-");
  RuleLine();
}

void DescendantList::CancelCheck() {
  if (!p_.keys.KeyWaiting()) return;
  uint8_t answer = 0;
  p_.prompts.Prompt("Cancel the rest of this list (Y/N)", 36, 1,
                    MakeKeySet({'Y', 'N', code::kEsc, code::kF10, 'D', 'Q'}), answer);
  // Just N goes on; Esc, F10, D and Q cancel as Y does. N has to write the status again, since the
  // question covered it.
  if (answer == 'N') {
    Status(printing_ ? kSending : kListing);
  } else {
    stopped_ = true;
    p_.screen.WriteText(Blanks(45), 36, 1, p_.Attr(colour::kNormal));
  }
}

void DescendantList::Totals() {
  Screen& s = p_.screen;
  if (count_ > 0) {
    // A G in column 1 begins a "Gen" line, which the total must not overwrite.
    if (s.machine().video.Char(1, row_) == 'G') NextRow();
    s.WriteText(" TOTAL: " + std::to_string(count_) + " Descendant Listings ", 1, row_,
                p_.Attr(colour::kHighlight));
  }
  if (!active_) return;
  OutputChannel& out = p_.channel;
  const int width = p_.settings.geometry().compressedWidth;
  const std::string digits = std::to_string(count_);
  out.Blanks(Margin());
  // The ten signs and the fixed text make 63 characters, so with the digits and the filler the
  // line is as long as the one from RuleLine.
  out.WriteLine(Repeat('=', 10) + " TOTAL: " + digits +
                " Descendant Listings (not including Spouses) " +
                Repeat('=', width - Margin() - static_cast<int>(digits.size()) - 63));
  if (pages_.page() == 1) {
    out.WriteLine();
    ResearcherLine();
  }
  EndReportJob(out);
  active_ = false;
  uint8_t key = 0;
  p_.keys.EmptyKeyboard(key);
}

}  // namespace kscrib
