/*
 * Prints a pedigree chart of positions 1 to 31 in three blocks side by side, for a chosen person
 * or as a blank form. Run is the menu and calls Print, which fills the ancestor table, then writes
 * the heading, the researcher line and the body in that order. The body is driven by a fixed
 * layout with one column of cells per block. Body walks it line by line; a name cell calls Fill to
 * load the texts of a position into the block's slot, and the detail cells below it read that
 * slot. Geometry and ancestor table are members shared by these steps.
 */
#include "kscrib/reports/pedigree_chart.h"

#include <algorithm>
#include <vector>

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/family/location_text.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// Each column made by BuildLayout must hold exactly this many cells, because Body indexes them
// without a check.
constexpr int kBodyLines = 81;
constexpr int kBlocks = 3;
// The researcher name up to this length keeps the address on the heading line.
constexpr size_t kShortResearcherName = 6;

// Blanks of any count (the chart's lines are wider than the screen).
std::string Spaces(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// s padded with fill to width; never cut.
std::string PadTo(std::string s, int width, char fill = ' ') {
  if (static_cast<int>(s.size()) < width) s.resize(static_cast<size_t>(width), fill);
  return s;
}

// Text longer than width comes back whole, since Spaces gives nothing for a negative count.
std::string RightAligned(const std::string& text, int width) {
  return Spaces(width - static_cast<int>(text.size())) + text;
}

// What one block prints on one body line.
enum class Item {
  kEmpty,
  kName,         // number, "_" (or "|" for a mother) in the bar column, the name field
  kDetail,       // a detail line, with the bar character or a blank bar column
  kBar,          // the bar character alone
  kFirstName,    // block 1: position 1
  kParentName,   // block 1: positions 2 and 3
  kFatherOfOne,  // block 1: "FATHER OF NO.1" after the bar character
  kMotherOfOne,
  kSpouseLabel,  // block 1: "SPOUSE OF NO.1", blanks without a spouse
  kSpouseName,
};

// One block's share of one body line. position is the pedigree number, where the father of n is 2n
// and the mother 2n + 1; detail is an index into the lines of the slot. bar matters for detail
// cells and mother for kName cells only.
struct Cell {
  Item item = Item::kEmpty;
  int position = 0;
  int detail = 0;
  bool bar = false;
  bool mother = false;
};

using Column = std::vector<Cell>;

void Blank(Column& c, int n) { c.insert(c.end(), static_cast<size_t>(n), Cell{}); }
void Bars(Column& c, int n) { c.insert(c.end(), static_cast<size_t>(n), Cell{Item::kBar}); }

// Detail cells carry no position: they print from whatever slot the last name cell of the same
// block loaded, so a name must come before its details.
void Details(Column& c, std::initializer_list<int> lines, bool bar) {
  for (int d : lines) c.push_back(Cell{Item::kDetail, 0, d, bar});
}

using L = PedigreeSlot;

// Blocks 1 and 2: a father has seven detail lines, a mother five (no marriage).
void Father(Column& c, int p, bool bar, Item name = Item::kName) {
  c.push_back(Cell{name, p});
  Details(c, {L::kBorn, L::kBornPlace, L::kMarried, L::kMarriedPlace, L::kDied, L::kDiedPlace,
              L::kBurial},
          bar);
}
void Mother(Column& c, int p, bool bar, Item name = Item::kName) {
  c.push_back(Cell{name, p, 0, false, true});
  Details(c, {L::kBorn, L::kBornPlace, L::kDied, L::kDiedPlace, L::kBurial}, bar);
}

// Block 3: the place is on the event line.
void Couple3(Column& c, int father) {
  // Each couple takes 10 lines: the father's name and four details, one bar, then the mother's
  // name and three details. The bar runs down from the father and stops at the mother's name.
  c.push_back(Cell{Item::kName, father});
  Details(c, {L::kBorn, L::kMarried, L::kDied, L::kBurial}, true);
  Bars(c, 1);
  c.push_back(Cell{Item::kName, father + 1, 0, false, true});
  Details(c, {L::kBorn, L::kDied, L::kBurial}, false);
}

// Any change has to keep the three columns at equal length. Block 2 has 16 blanks between and
// above its pairs, four pairs of 8 + 2 + 6 lines and one closing blank, 81 in all; block 3 has
// eight couples of 10 lines and one blank between the halves, also 81.
std::array<Column, kBlocks> BuildLayout() {
  std::array<Column, kBlocks> b;
  Column& one = b[0];
  Blank(one, 8);  // line 1 opens with the researcher address or blanks
  // The bar runs from 4 past 2 down to 5, and further below from 6 past 3 down to 7. Position 1
  // stands between the two groups without a bar.
  Father(one, 4, true);
  Bars(one, 1);
  one.push_back(Cell{Item::kFatherOfOne});
  Father(one, 2, true, Item::kParentName);
  Bars(one, 2);
  Mother(one, 5, false);
  Blank(one, 2);
  // The label must precede the name: its cell loads the spouse's slot that the next cell prints.
  one.push_back(Cell{Item::kSpouseLabel});
  one.push_back(Cell{Item::kSpouseName});
  Blank(one, 1);
  Father(one, 1, false, Item::kFirstName);
  Blank(one, 2);
  Father(one, 6, true);
  Bars(one, 1);
  one.push_back(Cell{Item::kMotherOfOne});
  Mother(one, 3, true, Item::kParentName);
  Bars(one, 4);
  Mother(one, 7, false);
  Blank(one, 6);

  Column& two = b[1];
  for (int pair = 0; pair < 4; ++pair) {
    Blank(two, pair == 0 ? 3 : pair == 2 ? 5 : 4);
    // The pairs are 8 and 9, 10 and 11, 12 and 13, 14 and 15.
    Father(two, 8 + 2 * pair, true);
    Bars(two, 2);
    Mother(two, 9 + 2 * pair, false);
  }
  Blank(two, 1);

  Column& three = b[2];
  for (int p = 16; p < 24; p += 2) Couple3(three, p);
  Blank(three, 1);
  for (int p = 24; p < 32; p += 2) Couple3(three, p);
  return b;
}

const std::array<Column, kBlocks>& Layout() {
  // Built on first use and then shared, as the layout does not depend on the person or the page
  // width.
  static const std::array<Column, kBlocks> layout = BuildLayout();
  return layout;
}

// A printed line: bytes with the printer strings, and the column reached without them.
class ChartLine {
 public:
  explicit ChartLine(std::string opening = {})
      : bytes_(std::move(opening)), col_(static_cast<int>(bytes_.size())) {}
  // Blanks up to just before column.
  void To(int column) {
    // Moves forward only. Text that already reaches past the column is left alone, so whatever
    // follows shifts right and nothing is overwritten. After To(b) the next character lands in
    // column b.
    if (col_ < column - 1) {
      bytes_ += Spaces(column - 1 - col_);
      col_ = column - 1;
    }
  }
  void Text(std::string_view s) {
    bytes_ += s;
    col_ += static_cast<int>(s.size());
  }
  // Adds bytes without moving col_, since printer strings take no room on paper. Sent through Text
  // they would push later blocks out of line.
  void Control(std::string_view s) { bytes_ += s; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int col_ = 0;
};

// An event's date and place: the place from the record's references, or a text already
// built (the christening).
struct Event {
  StoredDate date;
  // A view, not a copy: the string it points to must outlive the Event.
  std::string_view state;
  uint16_t county = 0, place = 0;
  std::string text;
  bool fromText = false;
};

}  // namespace

PedigreeGeometry PedigreeGeometry::Of(int compressedWidth, int compressedMargin) {
  PedigreeGeometry g;
  g.width = compressedWidth;
  // The remainder of the division goes to the margin, which ends up between one less and one more
  // than the compressed margin. Width 132 and margin 6 give a column of 110 / 3 = 36 and a margin
  // of 132 - 108 - 17 = 7.
  g.column = (compressedWidth - compressedMargin - 16) / 3;
  g.margin = compressedWidth - 3 * g.column - 17;
  return g;
}

PedigreeChart::PedigreeChart(ReportParts& parts) : p_(parts) {
  const PrinterGeometry& pg = p_.settings.geometry();
  g_ = PedigreeGeometry::Of(pg.compressedWidth, pg.compressedMargin);
}

void PedigreeChart::Run(uint8_t& key) {
  Screen& s = p_.screen;
  // Screen and window are saved before anything is drawn and put back after the loop, which has no
  // other way out than its break.
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  const uint8_t frame = p_.Attr(colour::kFrame), normal = p_.Attr(colour::kNormal);
  s.ClearRows(8, 14);
  const char edge = static_cast<char>(186);
  s.WriteText(std::string(1, static_cast<char>(201)) + DoubleRules(78) + static_cast<char>(187),
              1, 9, frame);
  for (int row = 10; row <= 12; ++row) {
    s.WriteText(std::string(1, edge) + Spaces(78) + edge, 1, row, frame);
  }
  s.WriteText(std::string(1, static_cast<char>(200)) + DoubleRules(78) + static_cast<char>(188),
              1, 13, frame);
  s.WriteText(Repeat('*', 24) + " PRINT PEDIGREE CHARTS " + Repeat('*', 25), 5, 10,
              p_.Attr(colour::kTitle));
  KeySet allowed = LeaveKeys();
  for (uint8_t c : {uint8_t{'P'}, uint8_t{'B'}, uint8_t{'Q'}}) allowed.set(c);
  const KeySet leave = LeaveKeys();
  for (;;) {
    p_.keys.EmptyKeyboard(key);
    p_.prompts.Prompt("Select :  P)erson #,  B)lank Chart,  Q)uit", 5, 11, allowed, key);
    if (key == 'Q' || leave[key]) break;
    if (key == 'P') {
      int number = 0;
      p_.editor.PersonNumberPrompt(number, 13, 11, key);
      s.WriteText(Spaces(78), 2, 11, normal);
      PersonRecord r;
      // An unreadable record or one with a non-zero status prints nothing and leads back to the
      // menu.
      if (!p_.source.Read(number, r) || r.status != 0) continue;
      const NameOptions& o = p_.names();
      s.WriteText("Printing Pedigree Chart for " +
                      DisplayName(r.name, 47, o.capitalsOnScreen, o.surnameFirst),
                  5, 12, normal);
      Print(number);
    } else {
      s.WriteText("Printing a Blank Pedigree Chart", 5, 12, normal);
      Print(0);
    }
    // The status row is cleared inside the frame.
    s.WriteText(Spaces(78), 2, 12, normal);
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  // The key that closed the menu is used up here and does not reach the caller.
  key = code::kNoOp;
}

void PedigreeChart::Print(int person) {
  const PrinterGeometry& pg = p_.settings.geometry();
  // Computed again for each chart, so that the printer settings of this moment count and not those
  // at construction.
  g_ = PedigreeGeometry::Of(pg.compressedWidth, pg.compressedMargin);
  table_.Clear();
  // Person 0 is the blank chart: the table stays cleared and no ancestors are looked up.
  if (person != 0) {
    SourcePedigree pedigree(p_.source);
    AncestorTableFill(pedigree, person, table_);
  }
  OutputChannel& out = p_.channel;
  out.ResetPrinter();
  // The pedigree set-up strings, 8 lines per inch whatever the switch says, compressed print.
  for (int n : {10, 5, 11, 3}) out.WriteControl(n);
  Heading(person);
  // Opening finishes the researcher line first and returns the text that begins the first body
  // line.
  Body(Opening());
  EndReportJob(out);
}

void PedigreeChart::Heading(int person) {
  OutputChannel& out = p_.channel;
  const int w = g_.width, m = g_.margin;
  std::string line = Spaces(m + 1);
  if (person != 0) {
    const NameOptions& o = p_.names();
    // The limit w - m - 41 allows for the fixed words: a name of that length ends the line at
    // column w - 14, which leaves 14 columns for the date.
    const std::string name = UpperCase(DisplayName(ChartName(p_.source, person),
                                                   std::clamp(w - m - 41, 1, kMaxNameLength),
                                                   o.capitalsOnPrinter, o.surnameFirst));
    // Puts the title near the middle. With w = 132, m = 4 and a name of 20 characters, (132 - 4 -
    // 20 - 43) / 2 gives 32 blanks.
    line += "THE KINSCRIBE " + Spaces((w - m - static_cast<int>(name.size()) - 43) / 2) +
            "PEDIGREE OF " + name;
    // Measured from the line as built so far, so the date ends in column w whatever the length of
    // the name.
    line += RightAligned(ChartDate(p_.dates.today), w - static_cast<int>(line.size()));
  } else {
    // The label ends at column w - 5, leaving five columns free behind it.
    line += Spaces(w - m - 15) + "Chart No.";
  }
  out.WriteLine(line);
  out.WriteLine(Spaces(m + 1) + std::string(static_cast<size_t>(w - m - 1), '='));
}

std::string PedigreeChart::Opening() {
  OutputChannel& out = p_.channel;
  const ResearcherLine& r = p_.researcher;
  // Limits the opening text to the part left of block 3, whose position 16 starts on the same body
  // line. With a width of 132, a margin of 4 and a column of 37 this is 132 - 5 - 37 - 8 = 82.
  const int width = g_.width - (g_.margin + 1) - g_.column - 8;
  out.Write(Spaces(g_.margin + 1) + r.namePart);
  // The name as stored: the name part is "From: " + name + ", ".
  const size_t stored = r.namePart.empty() ? 0 : r.namePart.size() - 8;
  if (stored > kShortResearcherName) {
    out.WriteLine();
    return Padded(r.additionalPart, width);
  }
  // Both branches end exactly one line, so the body starts at the same height either way.
  out.WriteLine(r.additionalPart);
  return Spaces(width);
}

// Builds the texts of position p as block prints them. The slot starts as a blank form with rules
// and labels, and a position without a readable record returns it that way; otherwise the lines
// are replaced one by one. Blocks 1 and 2 count as inner and have separate place lines.
PedigreeSlot PedigreeChart::Fill(int p, int block) {
  const int c = g_.column;
  const bool inner = block < 3;
  PedigreeSlot slot;
  slot.lines[L::kName] = std::string(static_cast<size_t>(c + 3), '_');
  slot.lines[L::kBorn] = PadTo("BORN:", c);
  slot.lines[L::kMarried] = PadTo("MARRIED:", c);
  slot.lines[L::kDied] = PadTo("DIED:", c);
  for (int d : {L::kBornPlace, L::kMarriedPlace, L::kDiedPlace, L::kBurial}) {
    slot.lines[static_cast<size_t>(d)] = Spaces(c);
  }
  const int person = table_[p];
  PersonRecord r;
  if (!p_.source.Read(person, r)) {
    if (p == kSpouseSlot) slot.lines[L::kName] = Spaces(c);
    return slot;
  }
  const bool deleted = r.status != 0;
  if (deleted) {
    // Shown as a record without name, dates, places or links.
    r = PersonRecord::NewPerson();
    r.name.clear();
  }
  const NameOptions& o = p_.names();
  // The spouse has a name line only, so no dates are looked up. It is padded with blanks to c, not
  // ruled to c + 3 like the numbered positions.
  if (p == kSpouseSlot) {
    slot.lines[L::kName] = PadTo(NameWithNumber(r.name, c, o.capitalsOnPrinter, o.surnameFirst,
                                                o.idNumbersSuppressed, person),
                                 c);
    return slot;
  }
  slot.lines[L::kName] = PadTo(NameWithNumber(r.name, c + 3, o.capitalsOnPrinter, o.surnameFirst,
                                              o.idNumbersSuppressed, person),
                               c + 3, '_');

  auto place = [&](const Event& e, int width) {
    // In block 3 a long date can use up the whole field, and then no room is left for a place.
    if (width <= 0) return std::string();
    return e.fromText ? CutToWidth(e.text, width)
                      : p_.source.Place(e.state, e.county, e.place, width);
  };
  // Writes an event and its place. It relies on the place line having the index right after its
  // event line.
  auto put = [&](const Event& e, int eventLine, const char* longLabel, const char* shortLabel) {
    const std::string t = FormatDate(e.date, DateMode::kFull, p_.dates, p_.source.TextDates());
    std::string& event = slot.lines[static_cast<size_t>(eventLine)];
    std::string& placeLine = slot.lines[static_cast<size_t>(eventLine + 1)];
    // The place is tried at full length, so the test does not depend on the column width. With
    // neither date nor place the label stays alone, as on a blank form.
    if (t.empty() && place(e, static_cast<int>(kMaxLocationText)).empty()) {
      event = inner ? PadTo(longLabel, c) : std::string(shortLabel);
      placeLine = Spaces(c);
      return;
    }
    // A date text containing "LIVING " is printed without the event label in front.
    const bool living = UpperCase(t).find("LIVING ") != std::string::npos;
    if (inner) {
      event = PadTo((living ? "" : longLabel) + t, c);
      placeLine = PadTo(" " + place(e, c - 1), c);
    } else {
      event = (living ? "" : shortLabel) + t + (t.empty() ? "" : " ");
      // Date and place share c + 3 characters, the width of the name field. With c = 37, an event
      // text of 15 characters leaves 25 for the place.
      event += place(e, c + 3 - static_cast<int>(event.size()));
    }
  };

  Event birth{r.birthDate, r.birthState, r.birthCounty, r.birthPlace, {}, false};
  bool christened = false;
  // A christening stands in for the birth, place included, only if the birth date is empty and the
  // christening is dated. Otherwise an undated birth keeps its own place.
  if (!deleted && IsEmptyDate(r.birthDate)) {
    if (auto ch = p_.source.Events().Christening(person, r); ch && !IsEmptyDate(ch->date)) {
      birth = Event{ch->date, {}, 0, 0, ch->place, true};
      christened = true;
    }
  }
  put(birth, L::kBorn, christened ? "CHRISTENED: " : "BORN: ", christened ? "C: " : "B: ");

  // Marriages are shown for position 1 and the fathers, who have the even numbers. The wife of 8
  // is taken from position 9, that of 1 from the spouse slot.
  if (p == 1 || p % 2 == 0) {
    const int wife = table_[p == 1 ? kSpouseSlot : p + 1];
    Event marriage;
    std::string state;
    if (wife != 0) {
      for (const ChartMarriage& m : p_.source.MarriagesOf(person)) {
        if (m.spouse != wife) continue;
        // Copied to a string outside the loop, because the view set after it must not point into
        // the list of marriages. The first marriage with this wife is the one shown.
        state = m.marriage.state;
        marriage = Event{m.marriage.KeyDate(), {}, m.marriage.county, m.marriage.place, {}, false};
        break;
      }
    }
    marriage.state = state;
    put(marriage, L::kMarried, "MARRIED: ", "M: ");
  }

  put(Event{r.deathDate, r.deathState, r.deathCounty, r.deathPlace, {}, false}, L::kDied, "DIED: ", "D: ");

  std::optional<std::string> cemetery;
  if (!deleted) cemetery = p_.source.Events().BurialCemetery(person, r);
  slot.lines[L::kBurial] =
      cemetery ? PadTo("  " + CemeteryName(*cemetery, inner ? c - 2 : c + 1), c) : Spaces(c);
  // Marks a block 3 position whose parents are in the table but not on the chart: for 16 these are
  // 32 and 33.
  if (!inner && (table_[2 * p] != 0 || table_[2 * p + 1] != 0)) slot.plus = "+";
  return slot;
}

void PedigreeChart::Body(const std::string& opening) {
  OutputChannel& out = p_.channel;
  const ControlStrings& controls = p_.settings.controls();
  const std::string emphasisOn = controls[8], emphasisOff = controls[9];
  // Only the first character of the string is used, which keeps the bar one column wide.
  const std::string bar = controls[1].empty() ? std::string(" ") : controls[1].substr(0, 1);
  const int c = g_.column, m = g_.margin;
  std::array<PedigreeSlot, kBlocks> slots;
  // Gives each block a filled slot to start with; its first name cell replaces it before a detail
  // cell reads it.
  for (int k = 0; k < kBlocks; ++k) slots[static_cast<size_t>(k)] = Fill(0, k + 1);
  const auto& layout = Layout();
  for (int line = 0; line < kBodyLines; ++line) {
    ChartLine text(line == 0 ? opening : std::string());
    // The blocks must be taken from left to right, as ChartLine cannot go back to an earlier
    // column.
    for (int k = 0; k < kBlocks; ++k) {
      const Cell& cell = layout[static_cast<size_t>(k)][static_cast<size_t>(line)];
      PedigreeSlot& slot = slots[static_cast<size_t>(k)];
      const int b = g_.Bar(k + 1);
      switch (cell.item) {
        case Item::kEmpty:
          break;
        case Item::kName:
          slot = Fill(cell.position, k + 1);
          // The number takes the three columns before the bar column, so the "_" or "|" after it
          // falls exactly in column b.
          text.To(b - 3);
          text.Text(RightAligned(std::to_string(cell.position), 3));
          text.Control(emphasisOn);
          text.Text(cell.mother ? "|" : "_");
          text.Text(slot.lines[L::kName]);
          text.Control(emphasisOff);
          text.Text(slot.plus);
          break;
        case Item::kFirstName:
          slot = Fill(1, 1);
          text.To(1);
          text.Text(Spaces(m) + "  1");
          text.Control(emphasisOn);
          text.Text("__" + slot.lines[L::kName]);
          text.Control(emphasisOff);
          break;
        case Item::kParentName:
          slot = Fill(cell.position, 1);
          text.To(1);
          text.Text(Spaces(m) + std::to_string(cell.position));
          text.Control(emphasisOn);
          // The digit and "___|" take five columns, just like the "  1" and "__" of position 1, so
          // the names in block 1 start in the same column.
          text.Text("___|" + slot.lines[L::kName]);
          text.Control(emphasisOff);
          break;
        case Item::kDetail:
          if (cell.bar) {
            text.To(b);
            text.Text(bar);
          } else {
            text.To(b + 1);
          }
          text.Text(slot.lines[static_cast<size_t>(cell.detail)]);
          break;
        case Item::kBar:
          text.To(b);
          text.Text(bar);
          break;
        case Item::kFatherOfOne:
        case Item::kMotherOfOne:
          text.To(b);
          text.Text(bar + PadTo(cell.item == Item::kFatherOfOne ? "   FATHER OF NO.1"
                                                                 : "   MOTHER OF NO.1",
                                c));
          break;
        case Item::kSpouseLabel:
          slot = Fill(kSpouseSlot, 1);
          text.To(b + 1);
          // Without a spouse the label is blanked but the line keeps its width.
          text.Text(table_.Spouse() != 0 ? PadTo("   SPOUSE OF NO.1", c) : Spaces(c));
          break;
        case Item::kSpouseName:
          text.To(b + 1);
          text.Text(slot.lines[L::kName]);
          break;
      }
    }
    if (line + 1 < kBodyLines) {
      out.WriteLine(text.bytes());
    } else {
      // The last body line is written without a line end; Print calls EndReportJob next.
      out.Write(text.bytes());
    }
  }
}

}  // namespace kscrib
