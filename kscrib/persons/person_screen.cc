/*
 * Runs the person screen: an outer prompt to add or find a person, and a browse level that steps
 * through persons and follows family links. Run alternates between the two, with current_ as the
 * link: a person number means browsing, 0 means the outer level. Showing a person loads record_
 * and spouseKey_, and the drawing methods below work from these members, so they must be set
 * first. Panels and marks are written over template cells, which are put back before each new
 * drawing. Searching, editing help, events and family forms are reached through services_.
 */
#include "kscrib/persons/person_screen.h"

#include <algorithm>
#include <optional>

#include "kscrib/entry/key_sets.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kVertical = '\xB3';  // │

// The panel takes rows 19 to 23, between the heading on row 18 and the rule on row 24.
constexpr int kPanelTop = 19, kPanelRows = 5;
// The colour entry of the form's labels, as the person-form template has them.
constexpr int kLabelColour = 7;

const char kOuterPrompt[] = "Select :  A)dd,  F)ind,  Q)uit";
const char kBrowsePrompt[] =
    "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit";

// Alt command keys of the browse level (translated scan codes): B C H I M O P S T W.
bool IsAltCommand(Key c) {
  // The set is built at the first call and kept for later ones.
  static const KeySet alt = AltActionSet();
  return alt[c];
}

// Text that already fills the width comes back uncut, so a longer value pushes the following
// columns to the right.
std::string RightAligned(const std::string& s, int width) {
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(width - s.size(), ' ') + s;
}

}  // namespace

// Each heading is 80 columns wide, so it overwrites the one before it completely. For marriages
// that is 2 + 11 + 67. A changed title needs its rules adjusted by the same amount.
std::string PanelHeading(int panel) {
  const auto fill = [](int n) { return DoubleRules(n); };
  switch (panel) {
    case 0: return fill(2) + " MARRIAGES " + fill(67);
    case 1: return fill(2) + " CHILDREN " + fill(40) + " BIRTH " + fill(6) + " DEATH " +
                   fill(3) + " SP " + fill(1);
    case 2: return fill(2) + " FULL SIBLINGS " + fill(35) + " BIRTH " + fill(6) + " DEATH " +
                   fill(3) + " SP " + fill(1);
    case 3: return fill(2) + " GRANDPARENTS " + fill(40) + " BIRTH " + fill(6) + " DEATH " +
                   fill(4);
    case 4: return fill(2) + " HISTORY NOTES PEEK " + fill(58);
    default: return fill(2) + " LDS ORDINANCES " + fill(62);
  }
}

PersonScreen::PersonScreen(Screen& screen, KeyReader& keys, Persons& persons,
                           const DateSettings& dateSettings, TextDateStore& textDates,
                           Settings& settings, PersonScreenParts services)
    : screen_(screen),
      keys_(keys),
      persons_(persons),
      dateSettings_(dateSettings),
      textDates_(textDates),
      settings_(settings),
      dittos_(settings.block()),
      services_(services),
      browser_(persons, [this] {
        // The wrap signal: one short tone.
        screen_.sound().SingleBeep();
      }) {
  // Children named by parent records have a family too.
  browser_.SetFamilyKey([this](int child) { return services_.family.FamilyKeyOf(child); });
}

// ---- levels ----

void PersonScreen::Run(Key& code) {
  // The entry screen comes first, as ShowPerson redraws only parts of it and relies on the
  // template being there.
  DrawEntry();
  bool browsing = false;
  // The person kept in the settings may have been deleted since, so it is shown only if it still
  // exists.
  if (persons_.IsPerson(settings_.options().currentPerson)) {
    ShowOther(settings_.options().currentPerson);
    browsing = true;
  }
  while (true) {
    if (browsing) {
      BrowseLevel(code);
      browsing = false;
    }
    services_.entry.CommandEnded();
    // refused_ is tested first, so after a refused addition the screen ends without another outer
    // prompt.
    if (refused_ || !OuterLevel(code)) break;
    // OuterLevel returns true after adding or finding. If no existing person is current then, the
    // outer prompt comes again.
    browsing = current_ != 0 && persons_.IsPerson(current_);
  }
  services_.entry.CommandEnded();
  // The person shown last stays in the settings, to be offered at the next entry.
  current_ = 0;
  // Tell passes on current_, so it is called after the number is cleared.
  Tell(false);
  code = code::kNoOp;
}

// Draws the empty form with no person current. The template fills rows 1 to 17, so the labels,
// rules and dittos must be written after it.
void PersonScreen::DrawEntry() {
  refused_ = false;
  screen_.SetWindow(kWholeScreen);
  screen_.ClearRows(1, 25);
  screen_.PutCells(screen_.Buf(Buffer::kPersonTemplate).data(), 0, 17 * 80);
  const uint8_t normal = Attr(colour::kNormal);
  screen_.WriteText(" Person # ", 36, 5, normal);
  screen_.WriteText(DoubleRules(80), 1, 18, normal);
  screen_.WriteText(DoubleRules(80), 1, 24, normal);
  screen_.WriteText(DoubleRules(12), 69, 5, normal);
  DrawDittos();
  services_.entry.ShowInsertIndicator();
  screen_.rowClock().ForceRedraw();  // row 1 was cleared: the time goes back on at once
  current_ = 0;
}

void PersonScreen::PromptLine(const std::string& text) {
  std::string line = text + "? ";
  screen_.WriteText(Padded(line, 80), 1, 25, Attr(colour::kNormal));
  // Puts the cursor one column behind the text: a prompt of 10 characters grows to 12 with its
  // question mark and space, and the cursor stands in column 13.
  screen_.GotoCell(static_cast<int>(line.size()) + 1, 25);
}

void PersonScreen::WriteBrowsePrompt() {
  // The first prompt after a find in one of the list orders has one more space, which puts the
  // cursor one column further right. The flag is cleared at once, so the next prompt is normal
  // again.
  if (listFound_) {
    listFound_ = false;
    const std::string line = std::string(kBrowsePrompt) + "?  ";
    screen_.WriteText(Padded(line, 80), 1, 25, Attr(colour::kNormal));
    screen_.GotoCell(static_cast<int>(line.size()) + 1, 25);
    return;
  }
  PromptLine(kBrowsePrompt);
}

// Returns true to let Run go on, with current_ naming the person added or found, and false to
// leave the screen. Hot keys and unknown keys stay in the loop.
bool PersonScreen::OuterLevel(Key& code) {
  current_ = 0;
  Tell(false);
  while (true) {
    services_.entry.CommandEnded();  // the command before this prompt
    PromptLine(kOuterPrompt);
    code = keys_.ReadCommandCode();
    if (IsExtendedKey(code)) {
      // The first code only announces an extended key; the key itself replaces it here.
      keys_.ReadExtended(code);
      if (code == code::kF10) return false;
      services_.entry.DispatchHotKey(code);
      continue;
    }
    switch (code) {
      case CharKey('A'):
        // A refused addition ends the whole screen here, as it does at the browse level through
        // refused_.
        if (!AddPerson()) return false;
        return true;
      case CharKey('F'):
        if (const int found = services_.finding.Find(code); found != 0) {
          ShowFound(found);
          return true;
        }
        DrawEntry();  // the rows Find wrote over
        break;
      case CharKey('Q'):
      case code::kEsc:
      case code::kF10:
        return false;
      default:
        if (IsCtrlCode(code)) {
          services_.entry.DispatchHotKey(code);
        } else {
          screen_.sound().ErrorBeep();
        }
    }
  }
}

// Ends when a key asks to leave or when current_ becomes 0, as Step sets it when there is nobody
// left.
void PersonScreen::BrowseLevel(Key& code) {
  while (current_ != 0) {
    services_.entry.CommandEnded();  // the command before this prompt
    WriteBrowsePrompt();
    code = keys_.ReadCommandCode();
    bool leave = false;
    const bool handled = HandleBrowseKey(code, leave);
    if (!handled) continue;
    if (leave) return;
  }
}

// Handles one key of the browse level. leave is set when the level ends (for the outer
// level, where A adds).
bool PersonScreen::HandleBrowseKey(Key code, bool& leave) {
  bool extended = false;
  if (IsExtendedKey(code)) {
    keys_.ReadExtended(code);
    extended = true;
  }
  // The Alt-digit codes count only when they did not come through ReadExtended, so an extended key
  // with the same value is not mistaken for one.
  const bool sibling = !extended && (code == code::kAlt1 || code == code::kAlt3 ||
                                      code == code::kAlt1Twin || code == code::kAlt3Twin);
  const bool firstChild = !extended && (code == code::kAlt2 || code == code::kAlt2Twin);
  // Any other key ends a walk along the siblings. This must happen before the key is acted on, as
  // it may change the person shown.
  if (!sibling && !firstChild) browser_.EndSiblingWalk();
  // The flag is read and cleared for each key, so A adds again directly only as the very next key
  // after an addition. Otherwise A leaves for the outer level.
  const bool afterAdd = justAdded_;
  justAdded_ = false;

  if (extended) {
    switch (code) {
      case code::kPgDn: Step(true, 1); return true;
      case scan::kPgUp: Step(false, 1); return true;
      // Ctrl-Home and Ctrl-End share the reset and differ in the direction of the step that
      // follows.
      case code::kCtrlHome: browser_.ResetToStart(); Step(true, 1); return true;
      case code::kCtrlEnd: browser_.ResetToStart(); Step(false, 1); return true;
      case code::kCtrlPgDn: Step(true, 10); return true;
      case code::kCtrlPgUp: Step(false, 10); return true;
      case scan::kDown: return true;  // Down does nothing
      case code::kF10: leave = true; return true;
      default:
        if (IsAltCommand(code)) {
          // EditPerson takes no argument, so the command key is left in pendingAlt_ before the
          // call.
          pendingAlt_ = code;
          EditPerson();
          // This is the browser's own method. Unlike KeepInLine of this class it does not move the
          // given-name and location lists.
          browser_.KeepInLine(current_);
          return true;
        }
        Dispatch(code);
        return true;
    }
  }
  switch (code) {
    case CharKey('E'):
      EditPerson();
      browser_.KeepInLine(current_);
      return true;
    case CharKey('N'): Step(true, 1); return true;
    case CharKey('P'): Step(false, 1); return true;
    case CharKey('F'):
      if (const int found = services_.finding.Find(code); found != 0) {
        ShowFound(found);
      } else if (persons_.IsPerson(current_)) {
        ShowPerson(current_);  // the rows Find wrote over
      }
      return true;
    case CharKey('D'):
      services_.finding.DeletePerson(code);
      // The deletion may not have taken place, so the level ends only if the person is really
      // gone.
      if (!persons_.IsPerson(current_)) leave = true;
      return true;
    case CharKey('A'):
      if (afterAdd) {
        if (!AddPerson()) {
          // The database is full or the disk nearly so: back to the status screen.
          refused_ = true;
          leave = true;
        }
      } else {
        leave = true;
      }
      return true;
    case CharKey('Q'):
    case code::kEsc:
    case code::kF10:
      leave = true;
      return true;
    case code::kAlt4: case code::kAlt4Twin:
    case code::kAlt6: case code::kAlt6Twin:
    case code::kAlt8: case code::kAlt8Twin: {
      // The case labels let in three pairs of codes, so what is neither Alt-4 nor Alt-6 is Alt-8,
      // the spouse.
      const int to = (code == code::kAlt4 || code == code::kAlt4Twin)   ? record_.father
                     : (code == code::kAlt6 || code == code::kAlt6Twin) ? record_.mother
                                                                        : record_.spouse;
      // With no link, or a link to a person who no longer exists, the key does nothing and gives
      // no sound.
      if (to != 0 && persons_.IsPerson(to)) ShowOther(to);
      return true;
    }
    case code::kAlt2: case code::kAlt2Twin: {
      const int child = browser_.FirstChild(current_, record_.spouse);
      if (child != 0) ShowOther(child);
      return true;
    }
    case code::kAlt1: case code::kAlt1Twin:
    case code::kAlt3: case code::kAlt3Twin: {
      // The last argument is true for Alt-3 and its twin, false for Alt-1.
      const int to = browser_.Sibling(current_, record_, code == code::kAlt3 || code == code::kAlt3Twin);
      if (to != 0) ShowOther(to);
      return true;
    }
    default:
      Dispatch(code);
      return true;
  }
}

// The panel and the order are noted before the hot key runs and compared afterwards, so the person
// is redrawn only when one of them changed.
void PersonScreen::Dispatch(Key& code) {
  const int panel = PanelSetting();
  const BrowseOrder order = Order();
  services_.entry.DispatchHotKey(code);
  // Ctrl-S and Ctrl-B change the panel and the browse order: show them at once.
  if (current_ != 0 && persons_.IsPerson(current_) && (panel != PanelSetting() || order != Order())) {
    ShowOther(current_);
  }
}

void PersonScreen::Tell(bool editing) {
  services_.entry.StateChanged(current_, editing);
}

// Moves by several persons but draws just the last one reached. If ten steps are asked for and the
// fourth is the last to succeed, the fourth person is shown.
void PersonScreen::Step(bool forward, int steps) {
  const BrowseOrder order = Order();
  browser_.SetOrder(order);
  const bool list = order == BrowseOrder::kByGivenName || order == BrowseOrder::kByLocation;
  int shown = 0;
  for (int i = 0; i < steps; ++i) {
    bool empty = false;
    const int n = list ? services_.finding.StepList(order, forward, empty)
                       : forward ? browser_.Next() : browser_.Previous();
    if (empty) {
      // Nothing found yet to browse: the person stays.
      screen_.sound().ErrorBeep();
      return;
    }
    // 0 means no further person; the one reached before it, if any, is still shown below.
    if (n == 0) break;
    shown = n;
  }
  if (shown != 0) {
    // ShowPerson is enough here, since the step itself has moved the browse position. Jumps go
    // through ShowOther, which also brings the position into line.
    ShowPerson(shown);
  } else if (!persons_.IsPerson(current_)) {
    current_ = 0;  // nobody left to browse: the outer level
  }
}

void PersonScreen::ShowOther(int number) {
  ShowPerson(number);
  KeepInLine(number);
}

// For persons reached by a search. The flag is set after showing and affects the next browse
// prompt.
void PersonScreen::ShowFound(int number) {
  ShowPerson(number);
  KeepInLine(number);
  const BrowseOrder order = Order();
  listFound_ = order == BrowseOrder::kByGivenName || order == BrowseOrder::kByLocation;
}

// The position of the browse order follows the person shown; the lists of orders 2 and 3
// find the nearest entry.
void PersonScreen::KeepInLine(int number) {
  const BrowseOrder order = Order();
  browser_.SetOrder(order);
  browser_.KeepInLine(number);
  if (order == BrowseOrder::kByGivenName || order == BrowseOrder::kByLocation) {
    services_.finding.KeepListInLine(order, number);
    // ShowPerson drew these marks before the list was moved, so they are drawn again.
    if (order == BrowseOrder::kByLocation) services_.finding.DrawLocationMarks(number);
  }
}

void PersonScreen::OpenFamilyForm(PersonForm form, Key& code) {
  // Without a current person there is no record to hang a form on, and the caller gets a key that
  // does nothing.
  if (current_ == 0) {
    code = code::kNoOp;
    return;
  }
  services_.family.Open(form, current_, record_, code);
  AfterFamilyForm();
}

// A family form changed the record being edited or the records hanging on it: the marks of
// row 5, the "?" marks and the panel are drawn again.
void PersonScreen::AfterFamilyForm() {
  DrawMarks();
  DrawChildMark();
  DrawUncertainMarks();
  // While a popup window is active the panel area is left alone.
  if (screen_.popups().InsideWindow()) return;
  // The panel methods write just the rows they have data for, so lines of a longer, earlier panel
  // must be removed first.
  screen_.PutCells(screen_.strips().rows11to15.data(), Screen::Offset(1, kPanelTop),
                   kPanelRows * 80);
  // This also wipes the "+ more" mark, which is written over the rule.
  screen_.WriteText(DoubleRules(80), 1, 24, Attr(colour::kNormal));
  DrawPanelHeading();
  DrawPanel();
}

// ---- display ----

std::string PersonScreen::Name(int number, int width) {
  return DisplayName(persons_.NameOf(number), width, screen_.names().capitalsOnScreen,
                     screen_.names().surnameFirst);
}

void PersonScreen::ShowPerson(int number) {
  // Set before anything is drawn, because the marks and the panel look up their data by current_.
  current_ = number;
  settings_.SetCurrentPerson(number);
  Tell(false);
  // If the record cannot be read, a blank one takes its place, so the fields of the person before
  // do not stay on the screen.
  if (!persons_.Read(number, record_)) record_ = PersonRecord::NewPerson();
  linkedNotice_ = false;

  // The panel area back to its template, the rule below it, the heading.
  if (!screen_.popups().InsideWindow()) {
    screen_.PutCells(screen_.strips().rows11to15.data(), Screen::Offset(1, kPanelTop),
                     kPanelRows * 80);
    screen_.WriteText(DoubleRules(80), 1, 24, Attr(colour::kNormal));
    DrawPanelHeading();
  }
  DrawModeLabel(" Find");
  const int width = persons_.NumberWidth();
  screen_.WriteText(Padded(NumberToText(number), width), 45, 5, Attr(colour::kField));

  // The start of a child key: for person 7 with spouse 9 it is 00 07 00 09, which selects the
  // couple's children. Without a spouse just 00 07 remains, which matches this parent's children
  // with any partner.
  spouseKey_ = PersonKey(number);
  if (record_.spouse != 0) spouseKey_ += PersonKey(record_.spouse);

  DrawPersonRows();
  if (!screen_.popups().InsideWindow()) DrawPanel();
  DrawNotices();
  if (Order() == BrowseOrder::kByLocation) services_.finding.DrawLocationMarks(number);
}

void PersonScreen::DrawModeLabel(const std::string& label) {
  screen_.WriteText(label, 31, 5, Attr(colour::kNormal));
}

// Fills the form from record_ and current_ alone, so DrawOther can use it for a person who is not
// the current one. Empty fields are written as blanks and so erase earlier text.
void PersonScreen::DrawPersonRows() {
  DrawMarks();
  DrawChildMark();
  DrawNameRows();
  DrawEvent(true);
  DrawEvent(false);
  std::string cemetery;
  if (record_.burial != 0) cemetery = services_.events.CemeteryName(record_.burial);
  screen_.WriteText(Padded(cemetery, 60), 13, 12, Attr(colour::kField));
  DrawTextLine(TextPool::kLines, record_.occupation, 13, 13, 60);
  DrawUncertainMarks();
  DrawLinkedPerson(record_.father, 14);
  DrawLinkedPerson(record_.mother, 15);
  DrawLinkedPerson(record_.spouse, 16);
  DrawTextLine(TextPool::kLines, record_.note, 13, 17, 60);
}

void PersonScreen::DrawMarks() {
  const uint8_t attr = Attr(colour::kNormal);
  const auto mark = [&](int col, bool on, const char* text) {
    // A mark that is off is replaced by rules of the same length, three for "W/E", which removes
    // the mark of the person before.
    std::string s = on ? std::string(text) : DoubleRules(static_cast<int>(std::string(text).size()));
    screen_.WriteText(s, col, 5, attr);
  };
  mark(2, record_.christening != 0, "C");
  mark(4, (record_.flags & person_flag::kHistoryNote) != 0, "H");
  mark(6, record_.immigration != 0, "I");
  // Marriages are not linked from the person record, so the index is asked for a key that begins
  // with this person's number.
  mark(8, Persons::HasKeyWithPrefix(persons_.files().marriages, PersonKey(current_)), "M");
  mark(10, (record_.flags & person_flag::kParentRecords) != 0, "P");
  mark(12, record_.sources != 0, "S");
  mark(14, record_.will != 0, "W/E");
}

void PersonScreen::DrawChildMark() {
  std::string mark = DoubleRules(12);
  // 0 and 63 lie outside the range and leave plain rules. A number has at most two digits, so the
  // text stays within its 12 columns.
  if (record_.childNumber >= 1 && record_.childNumber <= kMaxChildNumber) {
    mark = " Child #" + NumberToText(record_.childNumber) + " " + kDoubleRule;
    mark += DoubleRules(12 - static_cast<int>(mark.size()));
  }
  screen_.WriteText(mark, 69, 5, Attr(colour::kNormal));
}

void PersonScreen::DrawNameRows() {
  const uint8_t field = Attr(colour::kField);
  std::string surname = Surname(record_.name);
  // Surname returns nothing for a name without a separator, so the question marks are supplied
  // here, as for the given names below.
  if (surname.empty()) surname = "???";
  if (screen_.names().capitalsOnScreen) surname = UpperCase(surname);
  std::string given = GivenNames(record_.name);
  if (given.empty()) given = "???";
  screen_.WriteText(Padded(surname, kMaxNameLength - 1), 13, 6, field);
  const char* sex = record_.sex == kSexMale ? "M" : record_.sex == kSexFemale ? "F" : " ";
  screen_.WriteText(sex, 79, 6, field);
  screen_.WriteText(Padded(given, kMaxNameLength - 1), 13, 7, field);
}

// Draws two rows, 8 and 9 for birth or 10 and 11 for death. An empty birth date may be replaced by
// the christening date and an empty death date by a date from the will. The label then changes
// with it, while state, county and place still come from the birth or death fields.
void PersonScreen::DrawEvent(bool birth) {
  const int row = birth ? 8 : 10;
  const StoredDate& date = birth ? record_.birthDate : record_.deathDate;
  std::string label = birth ? "Birth Date" : "Death Date";
  StoredDate shown = date;
  if (IsEmptyDate(date)) {
    const std::optional<StoredDate> christened =
        birth && record_.christening != 0 ? services_.events.ChristeningDate(record_.christening)
                                          : std::nullopt;
    if (christened) {
      label = "Christened";
      shown = *christened;
    } else if (!birth && record_.will != 0) {
      std::string willLabel;
      StoredDate willDate;
      // The result goes to local variables first, so the usual label and the empty date stay when
      // the will gives no line.
      if (services_.events.WillLine(record_.will, willLabel, willDate)) {
        label = willLabel;
        shown = willDate;
      }
    }
  }
  screen_.WriteText(Padded(label, 10), 1, row, Attr(kLabelColour));
  std::string text = FormatDate(shown, DateMode::kFull, dateSettings_, textDates_);
  screen_.WriteText(Padded(text, kDateFieldWidth), 13, row, Attr(colour::kField));
  DrawState(birth ? record_.birthState : record_.deathState, row);
  DrawTextLine(TextPool::kCounties, birth ? record_.birthCounty : record_.deathCounty, 57, row,
               20);
  DrawTextLine(TextPool::kLines, birth ? record_.birthPlace : record_.deathPlace, 13, row + 1, 60);
}

// The state label at column 39 and the state at 46.
void PersonScreen::DrawState(const std::string& state, int row) {
  screen_.WriteText(StateLabelText(state), 39, row, Attr(kLabelColour));
  if (StateShownAfterLabel(state)) {
    screen_.WriteText(Padded(NormaliseStateCode(state), 2), 46, row, Attr(colour::kField));
  }
}

void PersonScreen::DrawTextLine(TextPool pool, uint16_t ref, int col, int row, int width) {
  std::string text;
  // Reference 0 means no text. The field is then written as blanks.
  if (ref != 0) text = services_.lines.LineText(pool, ref);
  screen_.WriteText(Padded(text, width), col, row, Attr(colour::kField));
}

// The number in a field as wide as the person-number width, then the name: 60 columns.
void PersonScreen::DrawLinkedPerson(int number, int row) {
  const int width = persons_.NumberWidth();
  const uint8_t attr = Attr(colour::kField);
  if (number == 0) {
    screen_.WriteText(Blanks(60), 13, row, attr);
    return;
  }
  screen_.WriteText(Padded(NumberToText(number), width), 13, row, attr);
  // A link to a person who does not exist is drawn all the same, with a beep as warning.
  if (!persons_.IsPerson(number)) screen_.sound().ErrorBeep();
  // The name takes what the number leaves of 60 columns: with a number width of 3 it starts in
  // column 16 and has 57.
  screen_.WriteText(Padded(Name(number, 60 - width), 60 - width), 13 + width, row, attr);
}

void PersonScreen::DrawUncertainMarks() {
  const uint8_t attr = Attr(colour::kField);
  const auto mark = [&](uint16_t bit, int row) {
    // The space removes a question mark left by the person before.
    screen_.WriteText((record_.flags & bit) ? "?" : " ", 11, row, attr);
  };
  mark(person_flag::kFatherUncertain, 14);
  mark(person_flag::kMotherUncertain, 15);
  mark(person_flag::kSpouseUncertain, 16);
}

void PersonScreen::DrawDittos() {
  const uint8_t attr = Attr(colour::kNormal);
  const auto show = [&](const std::string& value, int col, int row, int width) {
    // Empty values are skipped and leave the template showing, so this does not erase a ditto
    // drawn earlier. Longer values are cut to their field.
    if (!value.empty()) screen_.WriteText(Padded(value.substr(0, width), width), col, row, attr);
  };
  show(dittos_.surnameDitto, 10, 2, 28);
  // The name last edited, beside the surname ditto.
  if (dittos_.lastEditedName.size() > 1) {
    show(DisplayName(dittos_.lastEditedName, 33, screen_.names().capitalsOnScreen,
                     screen_.names().surnameFirst),
         48, 2, 33);
  }
  show(dittos_.placeStateDitto, 10, 3, 3);
  show(dittos_.placeCountyDitto, 21, 3, 20);
  show(dittos_.placeDitto, 10, 4, 32);
  show(dittos_.deathStateDitto, 48, 3, 3);
  show(dittos_.deathCountyDitto, 59, 3, 20);
  show(dittos_.deathPlaceDitto, 48, 4, 33);
}

void PersonScreen::DrawPanelHeading() {
  screen_.WriteText(PanelHeading(PanelSetting()), 1, 18,
                    Attr(colour::kNormal));
}

void PersonScreen::More() {
  screen_.WriteText(" + more ", 3, 24, Attr(colour::kNotice));
}

// Expects the panel rows to hold their template, as most panels write only the rows they fill.
void PersonScreen::DrawPanel() {
  switch (static_cast<Panel>(PanelSetting())) {
    case Panel::kMarriages:
      if (services_.family.MarriageLines(current_, kPanelTop, kPanelRows)) {
        More();
      }
      break;
    case Panel::kChildren:
      // Person numbers start at 1, so 0 leaves nobody out.
      ChildrenPanel(spouseKey_, 0);
      break;
    case Panel::kSiblings:
      if (record_.father != 0) {
        // The key holds both parents. With father 7 and no mother it is 00 07 00 00, so the
        // father's children by a recorded mother do not match.
        ChildrenPanel(PersonKey(record_.father) + PersonKey(record_.mother), current_);
      } else if (record_.mother != 0) {
        ChildrenPanel(PersonKey(record_.mother) + PersonKey(record_.father), current_);
      }
      break;
    case Panel::kGrandparents:
      GrandparentRows(record_.father, kPanelTop, "Father's father", "Father's mother");
      // Each parent takes two rows, so the mother's parents begin at row 21.
      GrandparentRows(record_.mother, kPanelTop + 2, "Mother's father", "Mother's mother");
      break;
    case Panel::kHistoryPeek:
      services_.panels.Draw(Panel::kHistoryPeek, current_, record_);
      break;
    case Panel::kOrdinances:
      services_.panels.Draw(Panel::kOrdinances, current_, record_);
      break;
  }
}

// The children under key (a parent, or a couple), in key order, one line each; returns
// true when more exist than fit.
bool PersonScreen::ChildrenPanel(const std::string& key, int leaveOut) {
  KeyIndex& children = persons_.files().children;
  const uint8_t attr = Attr(colour::kPanel);
  std::string k = key;
  int child = 0;
  int row = kPanelTop;
  bool ok = children.Search(child, k);
  // Search and Next put the key they find into k. Keys are in order, so the first one that does
  // not begin with the wanted key ends the list.
  for (; ok && k.compare(0, key.size(), key) == 0; ok = children.Next(child, k)) {
    // Skipped before the rows are counted, so the person left out cannot cause the "+ more" mark.
    if (child == leaveOut) continue;
    // Reached when a sixth line would be needed; the mark is set instead of drawing it.
    if (row == kPanelTop + kPanelRows) {
      More();
      return true;
    }
    PersonRecord r;
    if (!persons_.Read(child, r)) r = PersonRecord::NewPerson();
    // Four columns hold the sign and three digits, enough for person 500.
    std::string line = RightAligned("#" + NumberToText(child), 4);
    line += kVertical;
    line += Padded(Name(child, 44), 44);
    line += kVertical;
    line += FormatDateColumn(r.birthDate, dateSettings_, textDates_);
    line += kVertical;
    line += FormatDateColumn(r.deathDate, dateSettings_, textDates_);
    line += kVertical;
    // The spouse of a number that is not an existing person is shown as 0.
    line += RightAligned(NumberToText(persons_.IsPerson(child) ? r.spouse : 0), 3);
    line += ' ';
    screen_.WriteText(line, 1, row++, attr);
  }
  return false;
}

void PersonScreen::GrandparentRow(int person, int row, const char* label) {
  const uint8_t attr = Attr(colour::kPanel);
  screen_.WriteText(Padded(label, 18), 2, row, attr);
  // For an unknown person the label stands alone. The rest of the row is blank because
  // GrandparentRows has put the template back.
  if (!persons_.IsPerson(person)) return;
  PersonRecord r;
  persons_.Read(person, r);
  screen_.WriteText(Padded(Name(person, 33), 33), 21, row, attr);
  std::string dates = std::string(1, kVertical) +
                      FormatDateColumn(r.birthDate, dateSettings_, textDates_) + kVertical +
                      FormatDateColumn(r.deathDate, dateSettings_, textDates_) + " ";
  screen_.WriteText(dates, 54, row, attr);
}

void PersonScreen::GrandparentRows(int parent, int row, const char* first, const char* second) {
  // The two rows back to the panel template before they are written again.
  const int offset = (row - kPanelTop) * 160;
  screen_.PutCells(screen_.strips().rows11to15.data() + offset, Screen::Offset(1, row), 160);
  PersonRecord p;
  // If the parent is missing or cannot be read, both grandparents are passed on as 0, which leaves
  // just the labels.
  const bool known = persons_.IsPerson(parent) && persons_.Read(parent, p);
  GrandparentRow(known ? p.father : 0, row, first);
  GrandparentRow(known ? p.mother : 0, row + 1, second);
}

void PersonScreen::DrawNotices() {
  if (screen_.popups().InsideWindow()) return;
  const std::string low = " LOW DISK SPACE ";
  // The text has 16 characters, so it begins in column 33 and ends in column 48. These are the
  // cells restored from the template below when there is room enough again.
  const int col = 41 - static_cast<int>(low.size()) / 2;
  if (persons_.FreeSpace() < kLowDiskWarning) {
    screen_.WriteCentred(low, 1, Attr(colour::kNotice));
  } else {
    const ScreenBuffer& t = screen_.Buf(Buffer::kPersonTemplate);
    screen_.PutCells(t.data() + Screen::Offset(col, 1), Screen::Offset(col, 1),
                     static_cast<int>(low.size()));
  }
  // This comes after the disk warning on purpose of order: its 28 characters cover columns 27 to
  // 54 and so hide that warning when both apply.
  if (services_.entry.Locked()) {
    screen_.WriteText(" CHANGES WILL NOT BE STORED ", 27, 1, Attr(colour::kNotice));
  }
  screen_.WriteText(Padded(NumberToText(persons_.UsedPersons()), 4), 59, 1,
                    Attr(colour::kNormal));
}

}  // namespace kscrib
