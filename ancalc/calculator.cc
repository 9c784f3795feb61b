/*
 * Drives the calculator: a start screen, then a loop over the main menu that opens a submenu, Help
 * or the closing notice. Tables tie menu texts to routines, and the number of a choice serves as
 * the index into them, so their order matters. Run and RunSubMenu share one current item, which is
 * set back to 1 on the way to the main menu. What a routine leaves on the screen stays until the
 * next submenu choice is made, and is cleared before that choice is carried out.
 */
#include "ancalc/calculator.h"

#include <array>

#include "ancalc/menu.h"
#include "ancalc/routines.h"
#include "platform/version.h"

namespace ancalc {

namespace {

using Routine = void (*)(Screen&);

// The text is only a view, so it must refer to storage that outlives the table, as the literals
// below do.
struct Item {
  std::string_view text;
  Routine routine;
};

// The submenus in main-menu order; each gets "Main Menu" as its last item.
struct SubMenu {
  std::string_view title;
  std::vector<Item> items;
};

// The order must match the first six items of MainMenu, because Run takes choice - 1 as the index.
// Each routine must likewise stand beside its own text. The table is built on the first call and
// shared afterwards.
const std::array<SubMenu, 6>& SubMenus() {
  static const std::array<SubMenu, 6> menus = {{
      {" Date Calculator ",
       {{"Day of Week from Date", DayOfWeekFromDate},
        {"Date of Birth from Age", DateOfBirthFromAge},
        {"Date Information", DateInformation}}},
      {" Soundex Menu ",
       {{"Soundex Code from Name", SoundexCodeFromName},
        {"Soundex Information ", SoundexInformation}}},
      {" Ahnentafel Menu ",
       {{"Ancestor Nos. by Generation", AncestorNosByGeneration},
        {"Relationship Between 2 Nos.", RelationshipBetweenTwoNos},
        {"Chart No. for Ahnen. Number", ChartNoForAhnentafelNumber},
        {"Sample Ancestor Chart", SampleAncestorChart},
        {"Ahnentafel Information", AhnentafelInformation}}},
      {" Relationship Menu ",
       {{"Cousin Calculator", CousinCalculator},
        {"Common Ancestor Calculator", CommonAncestorCalculator},
        {"Relationship Chart", RelationshipChart}}},
      {" Henry Menu ",
       {{"Henry No. Relationships", HenryNoRelationships},
        {"Henry System Information", HenrySystemInformation},
        {"Henry No. Equivalencies", HenryNoEquivalencies}}},
      {" Measurement Menu ",
       {{"Land Measurement Conversions", LandMeasurementConversions},
        {"Section Land Measurements", SectionLandMeasurements},
        {"Typical Township Layout", TypicalTownshipLayout}}},
  }};
  return menus;
}

const Menu& MainMenu() {
  // Static, so that the text lives as long as the menu made from it. The byte CD is a double line
  // in code page 437; the blank after it also ends the hex escape, which would otherwise take in
  // further hex digits.
  static const std::string title = "\xCD Move Curser, Press ENTER ";
  static const Menu menu{title,
                         {"Date Menu", "Soundex Menu", "Ahnentafel Menu", "Relationship Menu",
                          "Henry Number Menu", "Land Measurements", "Help", "Quit"}};
  return menu;
}

// Positions in MainMenu counted from 1; they must change together with that list.
constexpr int kHelpItem = 7, kQuitItem = 8;

// ---- start and closing screens ----

constexpr std::array<std::string_view, 7> kBanner = {
    "  ████    ██    ██   ██████     ████    ██         ██████ ",
    " ██  ██   ███   ██  ██    ██   ██  ██   ██        ██    ██",
    "██    ██  ████  ██  ██        ██    ██  ██        ██      ",
    "████████  ██ ██ ██  ██        ████████  ██        ██      ",
    "██    ██  ██  ████  ██        ██    ██  ██        ██      ",
    "██    ██  ██   ███  ██    ██  ██    ██  ██        ██    ██",
    "██    ██  ██    ██   ██████   ██    ██  ████████   ██████ ",
};

void ShowStart(Screen& screen) {
  screen.HideCursor();
  screen.ClearToBackground();
  screen.OpenWindow(2, 2, 23, 78, colour::kWhite, colour::kRed, Frame::kDouble, false);
  screen.PrintCentred(5, "WELCOME TO");
  for (size_t i = 0; i < kBanner.size(); ++i) {
    // The banner is UTF-8, with three bytes to each block, so it is converted to single screen
    // bytes before centring. It fills rows 7 to 13.
    screen.PrintCentred(7 + static_cast<int>(i), Cp437(kBanner[i]));
  }
  screen.PrintCentred(15, "The Genealogist's Calculator: a toolkit for family historians");
  screen.PrintCentred(17, std::string("Version ") + platform::kAncalcVersion +
                              " for text terminals  \xFA  a companion to KinScribe");
  screen.PrintCentred(20, Cp437("dates · ahnentafels · cousins · Soundex · Henry numbers · land"));
  screen.machine().Delay(2000);
  // Drops keys struck during the pause, which would otherwise act on the main menu.
  screen.machine().keyboard.Flush();
  screen.CloseWindow();
}

// Leaves its window open on purpose of the final flush, and puts the cursor below the notice, in
// column 1 of row 22. The window ends at row 19.
void ShowQuit(Screen& screen) {
  screen.OpenWindow(9, 11, 11, 60, colour::kWhite, colour::kRed, Frame::kDouble, true);
  constexpr std::array<std::string_view, 9> kNotice = {
      "ANCALC  \xFA  The Genealogist's Calculator",
      "a companion to the KinScribe family-history database",
      "",
      "ANCALC keeps nothing: it reads and writes no files,",
      "so note the results you want to keep.",
      "",
      "Weekdays \xFA birth dates \xFA ahnentafel numbers \xFA cousins",
      "Soundex \xFA Henry numbers \xFA land measurement",
      "",
  };
  // The nine lines, blank ones included, fill the inside of the 11-row window.
  for (size_t i = 0; i < kNotice.size(); ++i) {
    screen.PrintCentred(1 + static_cast<int>(i), kNotice[i]);
  }
  auto& m = screen.machine();
  m.video.SetCursor(1, 22);
  screen.ShowCursor();
  // The notice stays on the terminal after the end, as the last screen of the run.
  m.Flush();
}

// ---- Help ----

struct HelpBox {
  std::string_view title;
  // Screen rows and columns, frame included, in the order in which OpenWindow takes them.
  int top, left, height, width;
  std::vector<std::string_view> lines;
  // True centres the lines; otherwise they start in column 2.
  bool centred;
};

// Opens a heading window and six boxes that stay up together in two columns, with the land box
// across the bottom. One key closes them all. The numbers in the texts are the item positions in
// the submenus, so a reordered submenu needs its box changed too.
void ShowHelp(Screen& screen) {
  static const std::array<HelpBox, 6> kBoxes = {{
      {" DATE MENU ", 4, 4, 8, 37,
       {"1 Returns day of the week for date", "2 Returns date of birth from age",
        "  on a given date", "3 Describes calendar changes from",
        "  `Old Style' to `New Style'"},
       false},
      {" AHNENTAFEL MENU ", 12, 4, 10, 37,
       {"1 Lists starting and ending ahnen-", "  tafel numbers for 14 generations",
        "2 Returns relationship of descen-", "  dant to ancestor",
        "3 Returns chart No. and position", "  No. for given ahnentafel number",
        "4 Sample ancestor chart", "5 About ahnentafels & Tiny Tafels"},
       false},
      {" RELATIONSHIP MENU ", 4, 41, 8, 37,
       {"1 Returns your relationship to", "  cousins of ancestors/descendants",
        "2 Returns relationship of any two", "  descendants of common ancestor",
        "3 Chart showing relationships of", "  you to other relatives"},
       false},
      {" SOUNDEX MENU ", 12, 41, 4, 37,
       {"1 Returns soundex code for surname", "2 Describes soundex coding system"}, false},
      {" HENRY NUMBER MENU ", 16, 41, 6, 37,
       {"1 Returns relationship of person", "  to progenitor from Henry No.",
        "2 Henry No. System explanation", "3 Returns No. for Henry letter"},
       false},
      {" LAND MEASUREMENTS MENU ", 22, 4, 3, 74,
       {"1 Measurement Conversion   2 Section measurements   3 Typical township"}, true},
  }};
  screen.OpenWindow(1, 4, 3, 74, colour::kWhite, colour::kRed, Frame::kDouble, false);
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  screen.PrintCentred(1, "Routines Available in this version of ANCALC");
  for (const HelpBox& box : kBoxes) {
    screen.OpenWindow(box.top, box.left, box.height, box.width, colour::kYellow, colour::kBlack,
                      Frame::kSingle, false);
    screen.WindowTitle(TitlePlace::kTop, box.title);
    int row = 1;
    for (std::string_view line : box.lines) {
      if (box.centred) {
        screen.PrintCentred(row++, line);
      } else {
        screen.PrintAt(row++, 2, line);
      }
    }
  }
  screen.WaitForKey();
  // The "<=" gives one round more than there are boxes, for the heading window opened before them.
  for (size_t i = 0; i <= kBoxes.size(); ++i) screen.CloseWindow();
}

// ---- the menu tree ----

// Closes what the last routine left on the screen before the next choice is acted on.
void ClearRoutineLeftovers(Screen& screen) {
  screen.CloseAllWindows();
  screen.ClearInputBox();
}

// Runs one submenu until "Main Menu" or Esc. The caller's current item is borrowed for the bar,
// which stays on the routine last run, and is 1 again on return.
void RunSubMenu(Screen& screen, const SubMenu& sub, int& current) {
  Menu menu{sub.title, {}};
  for (const Item& item : sub.items) menu.items.push_back(item.text);
  menu.items.push_back("Main Menu");
  // The added item comes last, so its number equals the size: 4 for the three date routines.
  const int mainMenuItem = static_cast<int>(menu.items.size());
  current = 1;
  for (;;) {
    const int choice = MenuSelect(screen, menu, current);
    // Comes after the choice, so a result stays readable while the bar moves, and before the test
    // below, so leaving the submenu clears it too.
    ClearRoutineLeftovers(screen);
    // Esc gives 0. This test must come before the lookup, since neither 0 nor the last item has a
    // routine.
    if (choice == 0 || choice == mainMenuItem) break;
    sub.items[static_cast<size_t>(choice - 1)].routine(screen);
    // Done here for all routines, whatever state their prompts left the cursor in.
    screen.HideCursor();
  }
  current = 1;
}

}  // namespace

int Run(platform::Machine& machine) {
  Screen screen(machine);
  ShowStart(screen);
  int current = 1;
  for (;;) {
    const int choice = MenuSelect(screen, MainMenu(), current);
    // Choices 1 to 6 open a submenu. A 0 from Esc matches none of the branches, so the main menu
    // is simply shown again.
    if (choice >= 1 && choice <= static_cast<int>(SubMenus().size())) {
      RunSubMenu(screen, SubMenus()[static_cast<size_t>(choice - 1)], current);
    } else if (choice == kHelpItem) {
      ShowHelp(screen);
      current = 1;
    } else if (choice == kQuitItem) {
      // The one way out of the loop; the notice is still on the screen when Run returns.
      ShowQuit(screen);
      return 0;
    }
  }
}

}  // namespace ancalc
