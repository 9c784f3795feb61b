/*
 * Shows a person's ancestors as a picture and turns keys into moves through it. Run swaps the
 * caller's screen for the kept picture, handles keys until one leaves, then keeps the picture
 * again and puts the caller's screen back. Choose starts a new walk and Walk moves along it; both
 * change the history in the shared state first, then have Draw fill the ancestor table and repaint
 * from it. Walk takes the next parent from that table, so a Draw must come before the first step.
 */
#include "kscrib/reports/pedigree_screen.h"

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kNameWidth = 25;
constexpr int kLineWidth = 6;  // "#" and the number, then the line

struct Place {
  int col, row;
};
// Where each position's three rows start.
constexpr std::array<Place, 16> kPlaces = {{{0, 0},
                                            {2, 13},
                                            {2, 7},
                                            {2, 19},
                                            {28, 4},
                                            {28, 10},
                                            {28, 16},
                                            {28, 22},
                                            {54, 2},
                                            {54, 5},
                                            {54, 8},
                                            {54, 11},
                                            {54, 14},
                                            {54, 17},
                                            {54, 20},
                                            {54, 23}}};

// Zero or negative n gives an empty string, so a number tag that fills the line gets no rules
// after it.
std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kSingleRule;
  return s;
}

}  // namespace

PedigreeScreen::PedigreeScreen(ReportParts& parts, PedigreeScreenState& state)
    : p_(parts), state_(state) {}

void PedigreeScreen::Run(uint8_t& key) {
  Screen& s = p_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  s.RestoreScreen(state_.image);
  const uint8_t normal = p_.Attr(colour::kNormal);
  s.WriteText("Spouse :", 3, 16, normal);
  s.WriteText("Note : Names MAY be shortened.", 1, 25, normal);
  const KeySet leave = LeaveKeys();
  const KeySet hot = HotKeySet();
  for (;;) {
    p_.prompts.Prompt("Select :  P)erson #,   Q)uit", 1, 1, PersonSelectionSet(), key);
    if (leave[key]) break;
    if (key == 'P') {
      Choose(key);
    } else if (key == code::kExtended) {
      Walk(p_.keys.ReadScan());
    } else if (hot[key] && key != code::kF10) {
      p_.prompts.Dispatch(key);
    }
  }
  // The picture must be kept before the caller's screen goes back, or the next use would open on
  // the caller's screen.
  s.SaveScreen(state_.image);
  s.RestoreScreen(saved);
  s.SetWindow(window);
  key = code::kNoOp;
}

void PedigreeScreen::Choose(uint8_t& key) {
  Screen& s = p_.screen;
  // Blanks columns 18 to 31, the tail of the selection prompt, so that the number is typed on a
  // clear field from column 19.
  s.WriteText(Blanks(14), 18, 1, p_.Attr(colour::kNormal));
  int number = 0;
  p_.editor.PersonNumberPrompt(number, 19, 1, key);
  // A number that is no person in use keeps the walk and the picture.
  if (!p_.source.InUse(number)) {
    s.sound().ErrorBeep();
    return;
  }
  state_.history.fill(0);
  state_.history[0] = number;
  state_.depth = 1;
  Draw(number);
}

void PedigreeScreen::Walk(uint8_t scan) {
  Screen& s = p_.screen;
  const bool walking = scan == scan::kUp || scan == scan::kDown || scan == code::kLeft ||
                       scan == code::kHome || scan == code::kEnd;
  if (!walking) {
    if (scan == code::kRight) {
      s.sound().ErrorBeep();
      return;
    }
    // Keys that do not walk are translated to their key code and dispatched like the hot keys in
    // Run.
    uint8_t code = KeyReader::TranslateCursor(KeyReader::TranslateExtended(scan));
    p_.prompts.Dispatch(code);
    return;
  }
  if (!state_.shown) {
    s.sound().ErrorBeep();
    return;
  }
  if (scan == scan::kUp || scan == scan::kDown) {
    // The picture on the screen is the current root's: its table holds the parents.
    const int parent = table_[scan == scan::kUp ? 2 : 3];
    // Both tests come before the push: at depth 20 the store would run past the array, and a
    // parent not in use would put the history ahead of the picture, because Draw paints nothing
    // for it.
    if (state_.depth >= PedigreeScreenState::kMaxDepth || !p_.source.InUse(parent)) {
      s.sound().ErrorBeep();
      return;
    }
    state_.history[static_cast<size_t>(state_.depth)] = parent;
    ++state_.depth;
  } else {
    if (state_.depth < 2) {
      s.sound().ErrorBeep();
      return;
    }
    // Left drops the last root, Home and End all but the first: from depth 3, Left gives 2 and
    // Home gives 1.
    state_.depth = scan == code::kLeft ? state_.depth - 1 : 1;
  }
  Draw(state_.Root());
}

void PedigreeScreen::Draw(int root) {
  if (!p_.source.InUse(root)) return;
  SourcePedigree pedigree(p_.source);
  AncestorTableFill(pedigree, root, table_);
  state_.shown = true;
  for (int p = 1; p <= 15; ++p) DrawPosition(p, kPlaces[static_cast<size_t>(p)].col,
                                             kPlaces[static_cast<size_t>(p)].row);
  Screen& s = p_.screen;
  const NameOptions& o = p_.names();
  const int spouse = table_.Spouse();
  const uint8_t normal = p_.Attr(colour::kNormal);
  std::string name, number;
  // Without a spouse both strings stay empty, and the padding below wipes the spouse of the
  // previous picture.
  if (spouse != 0) {
    name = NameWithNumber(ChartName(p_.source, spouse), kNameWidth, o.capitalsOnScreen,
                          o.surnameFirst, false, spouse);
    number = "#" + std::to_string(spouse);
  }
  s.WriteText(Padded(number, 5), 11, 16, normal);
  s.WriteText(Padded(name, kNameWidth), 2, 17, p_.Attr(colour::kHighlight));
}

void PedigreeScreen::DrawPosition(int p, int col, int row) {
  Screen& s = p_.screen;
  const NameOptions& o = p_.names();
  const int person = table_[p];
  const uint8_t normal = p_.Attr(colour::kNormal);
  std::string name, line = Lines(kLineWidth), dates;
  if (person != 0) {
    name = NameWithNumber(ChartName(p_.source, person), kNameWidth, o.capitalsOnScreen,
                          o.surnameFirst, false, person);
    const std::string tag = "#" + std::to_string(person);
    line = tag + Lines(kLineWidth - static_cast<int>(tag.size()));
    PersonRecord r;
    if (p_.source.Read(person, r) && r.status == 0) {
      // An empty date becomes four blanks, so a lone death in 1901 shows as "    ^1901". The cut
      // at 12 keeps two dates and the "^" within 25 columns.
      auto compact = [&](const StoredDate& d) {
        std::string t = FormatDate(d, DateMode::kCompact, p_.dates, p_.source.TextDates());
        return t.empty() ? Blanks(4) : t.substr(0, 12);
      };
      if (!IsEmptyDate(r.birthDate) || !IsEmptyDate(r.deathDate)) {
        dates = compact(r.birthDate) + "^" + compact(r.deathDate);
      }
    }
  }
  s.WriteText(Padded(name, kNameWidth), col, row, p_.Attr(colour::kHighlight));
  s.WriteText(line, col, row + 1, normal);
  s.WriteText(Padded(dates, kNameWidth), col, row + 2, normal);
  // The parents of position p are 2p and 2p + 1, so positions 8 to 15 look at slots 16 to 31,
  // which are filled but not drawn. The blank clears an earlier "+".
  if (p >= 8) {
    const bool goesOn = table_[2 * p] != 0 || table_[2 * p + 1] != 0;
    s.WriteText(goesOn ? "+" : " ", 80, row + 1, normal);
  }
}

}  // namespace kscrib
