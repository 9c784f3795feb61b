/*
 * Lets the user step options with Ctrl keys and view the current settings on one panel. Run picks
 * a box by code; the box shows the value, waits in NextKey and steps the value when its own key
 * comes again, until a key it does not use closes it. Kept options change through the setters of
 * settings_, while those in run() are written directly. PanelOverScreen changes no setting: it
 * leaves a chosen toggle key in code for the caller to dispatch. The four-row boxes share row14_,
 * so one must be closed before another opens.
 */
#include "kscrib/settings/toggles.h"

#include "kscrib/dates/format_date.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kVertical = static_cast<char>(186);  // ║

// Indexed by browseOrder, 0 to 3. Each entry is padded to 11 characters so that a shorter word
// wipes out a longer one and the text after it stays in its column.
const char* const kBrowseWords[] = {"number.    ", "name.      ", "given name ", "location   "};

// Each result is 12 characters long, so switching between the two words leaves no remains and
// moves nothing to its right. The panel ends the word with a full stop, the box with a semicolon.
std::string CaseWord(bool capitals, bool panel) {
  if (panel) return capitals ? "UPPER CASE. " : "normal.     ";
  return capitals ? "UPPER CASE; " : "normal;     ";
}

// Only lengthens: a string already at or over the width comes back uncut.
std::string PadRight(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

// Values outside 0 to 3 share the last name, so the function has a text for any number.
std::string DestinationName(int destination, const std::string& todayStem) {
  switch (destination) {
    case 0: return "PRINTER.";
    case 1: return "background PRINTING job.";
    case 2: return "document file \"" + todayStem + ".DOC\".";
    case 3: return "PRINTER file \"" + todayStem + ".PRN\".";
    default: return "KINSCRIBE trash can.";
  }
}

// Builds its own DateSettings instead of using the working options, so the sample depends on the
// format argument alone. The separator has to be set along with the format, because numeric
// formats differ in it.
std::string SampleDate(int format) {
  DateSettings ds;
  ds.displayFormat = format;
  ds.numericSeparator = DefaultNumericSeparator(format);
  return FormatStandardDate(EncodeDate(1946, 7, 8, DateQualifier::kExact), DateMode::kFull, ds);
}

uint8_t Toggles::Attr() const { return keys_.screen().Colour(colour::kMessageBox); }

// An extended key arrives as a marker followed by a second code. Reading both here keeps the
// second part from being taken for the next key press, which would close a box or step a setting
// by mistake.
uint8_t Toggles::NextKey() {
  uint8_t code = keys_.ReadCommandCode();
  if (code == code::kExtended) keys_.ReadExtended(code);
  return code;
}

// Stretches the message box by one row. Row 14 must be read before anything is drawn on it, since
// CloseFourRowBox puts it back from row14_: 80 cells of a character and an attribute byte, 160
// bytes in all.
void Toggles::OpenFourRowBox() {
  Screen& screen = keys_.screen();
  screen.ReadCells(Screen::Offset(1, 14), row14_.data(), 80);
  screen.popups().OpenMessageBox();
  const uint8_t attr = Attr();
  const std::string middle = std::string(1, static_cast<char>(179)) + Blanks(78) +
                             std::string(1, static_cast<char>(179));
  // Row 13 becomes a second text row with side borders (179) in columns 1 and 80, and row 14 takes
  // the bottom border with its corners (192 and 217). Text in the box must therefore stay within
  // columns 2 to 79.
  screen.WriteText(middle, 1, 13, attr);
  screen.WriteText(std::string(1, static_cast<char>(192)) + SingleRules(78) +
                       std::string(1, static_cast<char>(217)), 1, 14, attr);
}

// The counterpart of OpenFourRowBox, to be called once for each opening. Row 14 is restored
// separately from the rows that the popup closes.
void Toggles::CloseFourRowBox(uint8_t& code) {
  Screen& screen = keys_.screen();
  screen.popups().CloseMessageBox(code);
  screen.PutCells(row14_.data(), Screen::Offset(1, 14), 80);
}

// The key that opens a box changes nothing yet; only further presses inside it do. Ctrl-N and
// Ctrl-O lead to the same box, where each steps its own setting. For a code not listed here, code
// is left as it was and false tells the caller to look elsewhere.
bool Toggles::Run(uint8_t& code, const ToggleContext& context) {
  switch (code) {
    case code::Ctrl('B'): BrowsingOrder(code, context); return true;
    case code::Ctrl('C'): IdNumbers(code); return true;
    case code::Ctrl('D'): DateFormat(code); return true;
    case code::Ctrl('F'): FamilyForms(code); return true;
    case code::Ctrl('G'): Generations(code); return true;
    case code::Ctrl('I'): IndexFeature(code); return true;
    case code::Ctrl('L'): LinesPerInch(code); return true;
    case code::Ctrl('N'):
    case code::Ctrl('O'): NamesCaseAndOrder(code); return true;
    default: return false;
  }
}

void Toggles::BrowsingOrder(uint8_t& code, const ToggleContext& context) {
  Screen& screen = keys_.screen();
  // Kept as a copy because code is handed to CloseMessageBox at the end, while the loop needs the
  // opening key to compare with.
  const uint8_t key = code;
  auto draw = [&](std::string_view lead) {
    int order = settings_.run().browseOrder;
    screen.WriteText(lead, 3, 12, Attr());
    std::string line = std::string("BROWSING through the persons by ") + kBrowseWords[order] +
                       "        Press a key ...";
    screen.WriteText(line, 13, 12, Attr());
    // The counts go over the blanks behind the browse word. The word starts at column 45 (13 plus
    // 32 characters of text), so "given name " ends at 55 and its count starts at 56, while
    // "location" ends at 52 and its count starts at 54 after one space.
    if (order == 2) {
      screen.WriteText("(" + NumberToText(context.givenNameCount) + ").", 56, 12, Attr());
    } else if (order == 3) {
      screen.WriteText("(" + NumberToText(context.locationCount) + ").", 54, 12, Attr());
    }
  };
  screen.popups().OpenMessageBox();
  for (;;) {
    draw("Currently ");
    if (NextKey() != key) break;
    settings_.run().browseOrder = (settings_.run().browseOrder + 1) % 4;
    screen.WriteText(Blanks(76), 3, 12, Attr());
  }
  int order = settings_.run().browseOrder;
  // Tested only on leaving, so the user can step past an order whose list is empty. Choosing one
  // beeps and falls back to order 0 before the redraw; the row then reads "Inactive: " followed by
  // the number order, and stays until one more key.
  if ((order == 2 && context.givenNameCount == 0) || (order == 3 && context.locationCount == 0)) {
    screen.sound().ErrorBeep();
    settings_.run().browseOrder = 0;
    screen.WriteText(Blanks(76), 3, 12, Attr());
    draw("Inactive: ");
    NextKey();
  }
  screen.popups().CloseMessageBox(code);
}

void Toggles::IdNumbers(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  screen.popups().OpenMessageBox();
  for (;;) {
    // Both wordings below are 32 characters long, the second through its trailing blanks, so the
    // prompt stays in place.
    bool suppressed = settings_.options().idNumbersSuppressed;
    screen.WriteText(std::string("COMPUTER ID numbers will be ") +
                         (suppressed ? "suppressed on the printed forms." : "carried to the printed forms.   ") +
                         " Press a key ...", 3, 12, Attr());
    if (NextKey() != key) break;
    settings_.SetIdNumbersSuppressed(!suppressed);
  }
  screen.popups().CloseMessageBox(code);
}

void Toggles::DateFormat(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  OpenFourRowBox();
  for (;;) {
    // A reference to the live options, so values read through it after a setter call are already
    // the new ones.
    const Options& o = settings_.options();
    // The sample is padded to 12 characters, the length of "July 8, 1946", so that a shorter
    // format clears the rest of a longer one.
    screen.WriteText("    DATES : July 8, 1946 will be displayed as " +
                         PadRight(SampleDate(o.dateFormat), 12) + "   Press a key.  ", 3, 12, Attr());
    screen.WriteText(Blanks(78), 2, 13, Attr());
    screen.WriteCentred("Entering a date before " + NumberToText(o.alertYear) +
                            " results in an on-screen alert.   (+/- to change)", 13, Attr());
    uint8_t k = NextKey();
    if (k == key) {
      // The remainder brings the last format back to 0. The setter is needed because it also
      // updates the separator and the stored block.
      settings_.SetDateFormat((o.dateFormat + 1) % kDateFormatCount);
    } else if (k == '+') {
      settings_.SetAlertYear(RaiseAlertYear(o.alertYear));
    } else if (k == '-') {
      settings_.SetAlertYear(LowerAlertYear(o.alertYear));
    } else {
      break;
    }
  }
  CloseFourRowBox(code);
}

void Toggles::FamilyForms(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  OpenFourRowBox();
  for (;;) {
    // The texts differ in start and length, so the row is blanked first: the last one covers
    // columns 14 to 64 and would leave parts of the first, which covers 6 to 75. Columns 1 and 80
    // keep their borders.
    screen.WriteText(Blanks(78), 2, 12, Attr());
    switch (settings_.options().familyForms) {
      case 0:
        screen.WriteText("Family Forms will have History Notes and Sources for the parents only.",
                         6, 12, Attr());
        break;
      case 1:
        screen.WriteText("Family Forms will have Sources for parents and children/grandchildren.",
                         6, 12, Attr());
        break;
      default:
        screen.WriteText("Family Forms will have no History Notes or Sources.", 14, 12, Attr());
        break;
    }
    screen.WriteCentred("Press a key ...", 13, Attr());
    if (NextKey() != key) break;
    settings_.SetFamilyForms((settings_.options().familyForms + 1) % 3);
  }
  CloseFourRowBox(code);
}

void Toggles::Generations(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  screen.popups().OpenMessageBox();
  for (;;) {
    int g = settings_.run().generations;
    // The text has four blanks at columns 52 to 55; the number fills 53 and 54 in the panel
    // colour, with a space on either side. A single digit gets a leading blank, so 9 is written as
    // " 9".
    screen.WriteText("Ahnentafel and Descendant charts will print up to    GENERATIONS. (Max = 23)",
                     3, 12, Attr());
    std::string n = NumberToText(g);
    if (n.size() < 2) n = " " + n;
    screen.WriteText(n, 53, 12, screen.Colour(colour::kPanel));
    uint8_t k = NextKey();
    if (k == key || k == '+') {
      // The limit runs in a ring: 23 steps up to 1, and 1 steps down to 23. It lives in run(),
      // which is not stored in the file, so there is no setter to call.
      settings_.run().generations = g >= 23 ? 1 : g + 1;
    } else if (k == '-') {
      settings_.run().generations = g <= 1 ? 23 : g - 1;
    } else {
      break;
    }
  }
  screen.popups().CloseMessageBox(code);
}

void Toggles::IndexFeature(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  screen.popups().OpenMessageBox();
  for (;;) {
    screen.WriteText(std::string("The INDEX feature is currently toggled ") +
                         (settings_.run().indexFeature ? "ON. " : "OFF."), 19, 12, Attr());
    if (NextKey() != key) break;
    settings_.run().indexFeature = !settings_.run().indexFeature;
  }
  screen.popups().CloseMessageBox(code);
}

void Toggles::LinesPerInch(uint8_t& code) {
  Screen& screen = keys_.screen();
  const uint8_t key = code;
  // Says which page length + and - will change. It is separate from the spacing in force, which
  // the opening key switches, and it starts at the 6-line value each time the box opens.
  bool selectEight = false;
  OpenFourRowBox();
  for (;;) {
    const Options& o = settings_.options();
    screen.WriteText(std::string("All forms will have the LINES printed ") +
                         (o.eightLinesPerInch ? "8 lines per inch." : "normally.        ") +
                         "     Press a key ... ", 3, 12, Attr());
    screen.WriteText("TAB, or +/- to change", 3, 13, Attr());
    // Flipping the top bit of the attribute, the blink bit in text mode, sets the selected label
    // apart in addition to its arrow.
    const uint8_t selected = Attr() ^ 0x80;
    screen.WriteText(selectEight ? "    6 lines per inch :" : "--> 6 lines per inch :", 27, 13,
                     selectEight ? Attr() : selected);
    screen.WriteText(selectEight ? "--> 8 lines per inch :" : "    8 lines per inch :", 54, 13,
                     selectEight ? selected : Attr());
    // No padding is needed, as page lengths keep to two digits. Each label is 22 characters long,
    // so the one at 27 ends at 48 and the one at 54 ends at 75, just before the numbers.
    screen.WriteText(NumberToText(o.linesPerPage6), 49, 13, Attr());
    screen.WriteText(NumberToText(o.linesPerPage8), 76, 13, Attr());
    uint8_t k = NextKey();
    int lines = selectEight ? o.linesPerPage8 : o.linesPerPage6;
    if (k == key) {
      settings_.SetEightLinesPerInch(!o.eightLinesPerInch);
    } else if (k == code::kTab || k == code::kDown) {
      selectEight = !selectEight;
    } else if (k == '+' || k == '-') {
      // Wraps within 20 to 99: + on 99 gives 20, and - on 20 gives 99.
      lines = k == '+' ? (lines >= 99 ? 20 : lines + 1) : (lines <= 20 ? 99 : lines - 1);
      if (selectEight) {
        settings_.SetLinesPerPage8(lines);
      } else {
        settings_.SetLinesPerPage6(lines);
      }
    } else {
      break;
    }
  }
  CloseFourRowBox(code);
}

void Toggles::NamesCaseAndOrder(uint8_t& code) {
  Screen& screen = keys_.screen();
  OpenFourRowBox();
  for (;;) {
    const Options& o = settings_.options();
    // The words come from the two capitals flags, while the key steps nameCase. The display is
    // right only because SetNameCase keeps all three in agreement.
    screen.WriteText("Screen NAMES :" + CaseWord(o.capitalsOnScreen, false) + " Printer NAMES :" +
                         CaseWord(o.capitalsOnPrinter, false) + "    Press a key ...", 3, 12, Attr());
    screen.WriteText(std::string("The ORDER of names is last names ") +
                         (o.surnamesFirst ? "FIRST." : "LAST. "), 22, 13, Attr());
    uint8_t k = NextKey();
    if (k == code::Ctrl('N')) {
      settings_.SetNameCase((o.nameCase + 1) % 4);
    } else if (k == code::Ctrl('O')) {
      settings_.SetSurnamesFirst(!o.surnamesFirst);
    } else {
      break;
    }
  }
  CloseFourRowBox(code);
}

void Toggles::DrawPanel(const ToggleContext& c) {
  Screen& screen = keys_.screen();
  const uint8_t attr = screen.Colour(colour::kPanel);
  screen.machine().crt.SetTextAttr(attr);
  screen.ClearRows(3, 18);
  // The junction characters 203 and 202 stand in column 4, where the line helper below puts its
  // vertical bar, so the rule between key letters and texts joins the frame. Each border is
  // exactly 80 characters wide.
  screen.WriteText(DoubleRules(3) + static_cast<char>(203) + DoubleRules(24) +
                       " CURRENT TOGGLE STATUS " + DoubleRules(29), 1, 3, attr);
  screen.WriteText(DoubleRules(3) + static_cast<char>(202) + DoubleRules(76), 1, 18, attr);
  const Options& o = settings_.options();
  auto line = [&](int row, char key, const std::string& text) {
    screen.WriteText(std::string(" ") + key + " " + kVertical + " " + text, 1, row, attr);
  };
  line(4, 'B', c.personScreenShown
                   ? std::string("Currently BROWSING through the persons by ") +
                         kBrowseWords[settings_.run().browseOrder]
                   : std::string("Currently BROWSING : Inactive."));
  line(5, 'C', std::string("COMPUTER ID numbers will be ") +
                   (o.idNumbersSuppressed ? "suppressed on the printed forms."
                                          : "carried to the printed forms.   "));
  line(6, 'D', "DATES : July 8, 1946 will be displayed as " + SampleDate(o.dateFormat) +
                   " [Alert at " + NumberToText(o.alertYear) + "]");
  const char* family[] = {"History Notes and Sources for the parents only.",
                          "Sources for parents and children/grandchildren.",
                          "no History Notes or Sources."};
  // The remainder keeps a value above 2 from reading past the end of the three texts.
  line(7, 'F', std::string("FAMILY FORMS will print ") + family[o.familyForms % 3]);
  line(8, 'G', "Ahnentafel and Descendant charts will print up to " +
                   NumberToText(settings_.run().generations) + " GENERATIONS (Max = 23)");
  line(9, 'I', std::string("The INDEX feature is currently toggled ") +
                   (settings_.run().indexFeature ? "ON. " : "OFF."));
  line(10, 'L', std::string("All forms will have the LINES printed ") +
                    (o.eightLinesPerInch ? "8 lines per inch" : "normally") + " [" +
                    NumberToText(o.linesPerPage6) + "/" + NumberToText(o.linesPerPage8) + "].");
  line(11, 'N', "Screen last NAMES are " + CaseWord(o.capitalsOnScreen, true) +
                    " Printer last NAMES are " + CaseWord(o.capitalsOnPrinter, true));
  line(12, 'O', std::string("The ORDER of names is last names ") +
                    (o.surnamesFirst ? "FIRST." : "LAST. "));
  line(13, 'P', "PRINTER output is going to the " +
                    DestinationName(o.outputDestination, c.todayStem));
  // Unsaved edits to a person block the screen toggle, except while the notes editor is open; a
  // popup window, the status screen or the ancestor display blocks it in any case.
  bool screenToggleOff = screen.popups().InsideWindow() || c.statusScreenShown ||
                         c.ancestorDisplayActive || (c.personEdited && !c.notesEditorOpen);
  line(14, 'S', std::string("The SCREEN Toggle is ") + (screenToggleOff ? "un" : "") + "available.");
  line(15, 'T', "The Control TEMPER Toggle is now ready.");
  line(16, 'V', std::string("Immediate data write/VERIFICATION is now turned ") +
                    (o.writeVerification ? "ON. " : "OFF."));
  line(17, 'X', "The DOS Shell eXit and eXecute feature is ");
  // Written apart from the row's fixed text, which takes columns 6 to 47, so this continues it at
  // column 48.
  screen.WriteText(c.freeKilobytes < 3
                       ? std::string("unavailable.")
                       : "available (" + NumberToText(c.freeKilobytes) + "K).",
                   48, 17, attr);
}

// The work buffer holds the covered screen until the end, so nothing called in between may use
// that buffer. The screen is restored before returning, so a toggle box run afterwards opens over
// the original screen and not over the panel.
void Toggles::PanelOverScreen(uint8_t& code, const ToggleContext& context) {
  Screen& screen = keys_.screen();
  ScreenBuffer& work = screen.Buf(Buffer::kWork);
  screen.SaveScreen(work);
  screen.PaintAttributes(80, 1, 2, screen.Colour(colour::kStatusRow));
  screen.PaintAttributes(80, 1, 19, screen.Colour(colour::kStatusRow));
  screen.HideCursor();
  DrawPanel(context);
  uint8_t k = NextKey();
  // Wider than the set Run handles: Ctrl-P, T, V and X are passed back too, and the caller must
  // deal with them itself.
  static const uint8_t kToggleKeys[] = {
      code::Ctrl('B'), code::Ctrl('C'), code::Ctrl('D'), code::Ctrl('F'), code::Ctrl('G'),
      code::Ctrl('I'), code::Ctrl('L'), code::Ctrl('N'), code::Ctrl('O'), code::Ctrl('P'),
      code::Ctrl('T'), code::Ctrl('V'), code::Ctrl('X')};
  // The no-op is set first and replaced only on a match, so any other key just closes the panel
  // and is not acted on.
  code = code::kNoOp;
  for (uint8_t t : kToggleKeys) {
    if (k == t) code = k;
  }
  screen.ShowCursor();
  screen.RestoreScreen(work);
}

}  // namespace kscrib
