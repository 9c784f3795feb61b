/*
 * Draws a bracket diagram of a person's known ancestors on the lower rows of the screen and lets
 * the cursor keys walk it. Prepare fills table_ and draws the rows; Run turns a key into a table
 * position and hands it to MoveTo, which shows that person through the host. In the table the
 * parents of p sit at 2p and 2p + 1, and 0 means unknown. The marker covers one diagram cell, so
 * PutMarker saves what is under it and TakeMarker has to put that back before the next PutMarker.
 */
#include "kscrib/reports/ancestor_display.h"

#include <array>

#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kCornerLeft = static_cast<char>(200);   // ╚
constexpr char kCornerRight = static_cast<char>(188);  // ╝
constexpr char kTee = static_cast<char>(203);          // ╦
constexpr char kTeeLeft = static_cast<char>(185);      // ╣
constexpr char kCornerTop = static_cast<char>(187);    // ╗
constexpr uint8_t kFatherMarker = 11, kMotherMarker = 12;
constexpr int kDiagramRows = 6;
constexpr int kMaxGeneration = 7;

// The labels are 15 wide and end in Parent on columns 10 to 15, where PutMarker writes Father or
// Mother over it.
constexpr std::array<const char*, kDiagramRows> kLabels = {
    "         Parent", "    GrandParent", " Gr GrandParent",
    "2Gr GrandParent", "3Gr GrandParent", "4Gr GrandParent"};

struct CellRule {
  int c0, step;
};
constexpr std::array<CellRule, kMaxGeneration> kCells = {
    {{49, 0}, {33, 32}, {25, 16}, {21, 8}, {19, 4}, {18, 2}, {17, 1}}};

std::string Doubles(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), kDoubleRule); }

}  // namespace

// Joins one tile of 4 * (w + 1) columns for each position c of generation i, 64 columns in all for
// i up to 5: one tile of 64 for i = 1, sixteen of 4 for i = 5. Unknown parents leave blanks of the
// same width, so the tiles after them stay above their children. i must lie in 1 to 6.
std::string AncestorDiagramRow(const AncestorTable& table, int i) {
  static constexpr std::array<int, kDiagramRows> kWidths = {15, 7, 3, 1, 0, 0};
  const int w = kWidths[static_cast<size_t>(i - 1)];
  std::string row;
  for (int c = 1 << (i - 1); c < (1 << i); ++c) {
    const int f = 2 * c;
    const bool father = table[f] != 0, mother = table[f + 1] != 0;
    // Row six has 32 positions for its 64 columns, so a tile is two characters, father then
    // mother.
    if (f >= 64) {
      row += father ? kCornerLeft : ' ';
      row += mother ? kTeeLeft : father ? kCornerTop : ' ';
      continue;
    }
    const std::string gap = Blanks(w);
    if (father && mother) {
      row += gap + kCornerLeft + Doubles(w) + kTee + Doubles(w) + kCornerRight + Blanks(w + 1);
    } else if (father) {
      row += gap + kCornerLeft + Doubles(w) + kTee + Blanks(2 * (w + 1));
    } else if (mother) {
      row += Blanks(2 * w + 1) + kTee + Doubles(w) + kCornerRight + Blanks(w + 1);
    } else {
      row += Blanks(4 * (w + 1));
    }
  }
  return row;
}

AncestorDisplay::AncestorDisplay(ReportParts& parts, AncestorDisplayHost& host)
    : p_(parts), host_(host) {}

int AncestorDisplay::Generation(int p) const {
  int g = 1;
  while (p > 1 && g < kMaxGeneration) {
    p /= 2;
    ++g;
  }
  return g;
}

// Position 5 is in generation 3: 5 mod 4 is 1, so the cell is column 25 + 16 = 41 on row 23.
void AncestorDisplay::CursorCell(int p, int& col, int& row) const {
  const int g = Generation(p);
  const CellRule rule = kCells[static_cast<size_t>(g - 1)];
  row = 26 - g;
  col = rule.c0 + rule.step * (p % (1 << (g - 1)));
}

void AncestorDisplay::Prepare() {
  Screen& s = p_.screen;
  const uint8_t normal = p_.Attr(colour::kNormal);
  s.ClearRows(19, 23);
  s.ClearRows(25, 25);
  s.WriteText("PREPARING AN ANCESTOR DISPLAY...", 23, 25, normal);
  SourcePedigree pedigree(p_.source);
  AncestorTableFill(pedigree, host_.CurrentPerson(), table_);
  s.ClearRows(24, 25);
  s.WriteText(DoubleRules(80), 1, 18, normal);
  bool above = true;  // the row below has a tee: its ancestors have parents
  for (int i = 1; i <= kDiagramRows && above; ++i) {
    std::string row = AncestorDiagramRow(table_, i);
    above = row.find(kTee) != std::string::npos;
    // From column 18, 64 columns would reach 81; dropping the last blank keeps the row within 80.
    // Row six starts at 17 and ends on 80 anyway.
    if (!row.empty() && row.back() == ' ') row.pop_back();
    s.WriteText(row, i == kDiagramRows ? 17 : 18, 25 - i, normal);
    s.WriteText(kLabels[static_cast<size_t>(i - 1)], 1, 25 - i, p_.Attr(colour::kTitle));
  }
  s.ClearRows(25, 25);
}

void AncestorDisplay::DrawName() {
  const NameOptions& o = p_.names();
  const int person = table_[1];
  const std::string name = NameWithNumber(ChartName(p_.source, person), 64, o.capitalsOnScreen,
                                          o.surnameFirst, false, person);
  p_.screen.ClearRows(25, 25);
  // Centred on column 49, the person's cursor cell; a name of 64 characters would fill columns 17
  // to 80.
  p_.screen.WriteText(name, 49 - static_cast<int>(name.size()) / 2, 25,
                      p_.Attr(colour::kHighlight));
}

void AncestorDisplay::PutMarker() {
  platform::VideoMemory& video = p_.screen.machine().video;
  CursorCell(position_, savedCol_, savedRow_);
  if (position_ == 1) {
    // The name has to be on the screen before the cell under the marker is saved, or TakeMarker
    // would later restore an old character into it.
    DrawName();
  } else {
    const int row = 26 - Generation(position_);
    p_.screen.WriteText(position_ % 2 == 0 ? "Father" : "Mother", 10, row,
                        p_.Attr(colour::kNormal));
    for (int c = 1; c <= 15; ++c) video.PutAttr(c, row, p_.Attr(colour::kHighlight));
  }
  savedChar_ = video.Char(savedCol_, savedRow_);
  savedAttr_ = video.Attr(savedCol_, savedRow_);
  video.Put(savedCol_, savedRow_, position_ % 2 == 0 ? kFatherMarker : kMotherMarker,
            p_.Attr(colour::kHighlight));
}

void AncestorDisplay::TakeMarker() {
  p_.screen.machine().video.Put(savedCol_, savedRow_, savedChar_, savedAttr_);
}

void AncestorDisplay::MoveTo(int p) {
  TakeMarker();
  position_ = p;
  PersonRecord r;
  if (p_.source.Read(table_[position_], r) && r.status != 0 && position_ > 1) {
    position_ /= 2;  // a deleted person: back to the child
  }
  PutMarker();
  // The person screen draws its upper part; the display keeps rows 18 to 25.
  static constexpr int kFrom = 18, kCellsKept = (25 - kFrom + 1) * 80;
  std::array<uint8_t, kCellsKept * 2> kept{};
  Screen& s = p_.screen;
  // Read after PutMarker, so the copy already holds the marker. Characters and attributes are kept
  // together, two bytes a cell.
  s.ReadCells(Screen::Offset(1, kFrom), kept.data(), kCellsKept);
  host_.ShowPerson(table_[position_]);
  s.PutCells(kept.data(), Screen::Offset(1, kFrom), kCellsKept);
}

void AncestorDisplay::Run(uint8_t& key) {
  Screen& s = p_.screen;
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  Prepare();
  position_ = 1;
  PutMarker();
  for (;;) {
    key = p_.keys.ReadCommandCode();
    if (key == code::kEsc || key == 'Q') break;
    int to = -1;
    if (key == code::kExtended) {
      const uint8_t scan = p_.keys.ReadScan();
      const int p = position_;
      auto known = [&](int q) { return q >= 2 && q < kTableSlots && table_[q] != 0; };
      switch (scan) {
        case code::kLeft:
          // Positions from 64 up are the last generation in the 128 slots; their parents would lie
          // past the table.
          if (p <= 63 && known(2 * p)) to = 2 * p;
          break;
        case code::kRight:
          if (p <= 63 && known(2 * p + 1)) to = 2 * p + 1;
          break;
        case scan::kUp:
          if (p > 1 && known(p % 2 == 0 ? p + 1 : p - 1)) to = p % 2 == 0 ? p + 1 : p - 1;
          break;
        case scan::kDown:
          if (p > 1) to = p / 2;
          break;
        case code::kHome:
        case scan::kPgUp: {
          const int side = scan == code::kHome ? 0 : 1;
          // Starting from p, a climb that cannot move brings no beep. With all ancestors known,
          // Home goes from 1 by 2 and 4 to 64, and PgUp by 3 and 7 to 127.
          to = p;
          for (int step = 0; step < 6 && to <= 63 && known(2 * to + side); ++step) {
            to = 2 * to + side;
          }
          break;
        }
        case code::kEnd:
        case scan::kPgDn:
          to = 1;
          break;
        default:
          break;
      }
    }
    if (to < 0) {
      s.sound().ErrorBeep();
      continue;
    }
    // End and PgDn select the person even where the cursor stays.
    const bool selects = key == code::kExtended && to == 1;
    if (to != position_ || selects) MoveTo(to);
  }
  s.ClearRows(19, 25);
  s.WriteText(DoubleRules(80), 1, 24, p_.Attr(colour::kNormal));
  s.WriteText(
      "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit", 1, 25,
      p_.Attr(colour::kNormal));
  s.SetWindow(window);
  // The Esc or Q that ended the loop is used up here and does not go back to the caller.
  key = code::kNoOp;
}

}  // namespace kscrib
