/*
 * Prints a sheet for one couple with their children, adds the grandchildren in the extended
 * report, and prints blank forms to fill in by hand. Run asks for the couple and hands it to
 * PrintSheet, which writes the heading, the two person blocks, the children and then any notes and
 * sources. The line writers share section_, margin_ and prefix_, which say whose lines are being
 * written and how they are indented, so code that changes these must put them back. Written lines
 * are reported through Count, because PageCheck decides on a new page from printed_.
 */
#include "kscrib/reports/family_group_sheet.h"

#include <algorithm>

#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/reports/narrative.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kMaxSheetChildren = 63;
// A child with this number gets no blank entries before it; otherwise up to 62 of them would be
// printed to reach its place.
constexpr int kChildNumberNone = 63;
// Dates are padded to this width so that the places after them line up.
constexpr int kDateWidth = 24;
// Items of a parent in Person.IXC looked at, in a damaged index too.
constexpr size_t kMaxChildWalk = 4096;

// Widths worked out from the page can go below zero, and a negative length turned into a size
// would be enormous.
std::string Spaces(int n) { return std::string(std::max(n, 0), ' '); }

// A number wider than the field is printed whole. RightAligned(7, 2) gives a blank and 7.
std::string RightAligned(int value, int width) {
  const std::string digits = std::to_string(value);
  return Spaces(width - static_cast<int>(digits.size())) + digits;
}

// Cuts text at the last blank at or before limit: the part before the blank, and the rest
// after it. Without such a blank the text is cut at limit.
std::pair<std::string, std::string> CutAtBlank(const std::string& text, size_t limit) {
  // The limit is an index, so the blank itself may stand there. "Salem, Essex County" with limit
  // 14 is cut at the blank at 12, into "Salem, Essex" and "County".
  const size_t blank = text.rfind(' ', limit);
  // A blank at position 0 counts as none, since a cut there would give an empty first line. The
  // text built in MarriageList starts with such a blank.
  if (blank == std::string::npos || blank == 0) {
    return {text.substr(0, limit), text.size() > limit ? text.substr(limit) : std::string()};
  }
  return {text.substr(0, blank), text.substr(blank + 1)};
}

// Compares the whole stored form, so two marriages to the same spouse count as different when any
// stored detail differs.
bool SameMarriage(const MarriageRecord& a, const MarriageRecord& b) {
  return a.Encode() == b.Encode();
}

// Indexed by citation type 1 to 8; entry 0 only fills the place. The labels are all five columns
// wide, so the citation texts line up.
const char* const kShortTypes[] = {"",      "Nme..", "Bth..", "BPl..", "Dth..",
                                   "DPl..", "Fth..", "Mth..", "Oth.."};

}  // namespace

// Three blanks, the bar character (the first of printer control string 1) and a blank.
std::string FamilyGroupSheet::ChildPrefix() const {
  const std::string& bar = p_.settings.controls()[1];
  // The result is five characters long even when the control string is empty. ChildEntry relies on
  // this when it replaces the character at index 3.
  return "   " + std::string(1, bar.empty() ? ' ' : bar[0]) + " ";
}

int FamilyGroupSheet::LeftMargin() const { return p_.settings.geometry().normalMargin; }
// Counted from the paper's left edge, so the room for text is PageWidth() less LeftMargin().
int FamilyGroupSheet::PageWidth() const { return p_.settings.geometry().normalWidth; }

// The width is held to 1 to 60 because callers pass what is left of the page, which can be too
// small or too large.
std::string FamilyGroupSheet::Name(int number, int width) {
  const NameOptions& o = p_.names();
  return NameWithNumber(ChartName(p_.source, number), std::clamp(width, 1, 60),
                        o.capitalsOnPrinter, o.surnameFirst, o.idNumbersSuppressed, number);
}

std::string FamilyGroupSheet::ScreenName(int number, int width) {
  const NameOptions& o = p_.names();
  return NameWithNumber(ChartName(p_.source, number), width, o.capitalsOnScreen, o.surnameFirst,
                        o.idNumbersSuppressed, number);
}

std::string FamilyGroupSheet::Date(const StoredDate& date) {
  return FormatDate(date, DateMode::kFull, p_.dates, p_.source.TextDates());
}

// ---- the dialogue ----

void FamilyGroupSheet::Run(uint8_t& key) {
  Screen& s = p_.screen;
  const bool brief = p_.settings.run().indexFeature;
  // Switched off while the dialogue runs and put back at the end, so an early return added between
  // the two would lose the user's setting.
  p_.settings.run().indexFeature = false;
  kind_ = key == code::kAltF4 ? FamilyReportKind::kExtended : FamilyReportKind::kGroupSheet;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  s.ClearRows(1, 25);
  s.WriteText(kind_ == FamilyReportKind::kExtended ? "<< EXTENDED FAMILY REPORTS TO PRINTER >>"
                                                   : "<<< FAMILY GROUPS TO PRINTER >>>",
              1, 1, p_.Attr(colour::kNormal));
  s.WriteText(DoubleRules(80), 1, 2, p_.Attr(colour::kNormal));
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  const KeySet allowed = MakeKeySet({'P', 'B', code::kExtended}) + leave + hot;
  const std::string select = "Select :  P)erson #,  B)lank,  Q)uit";
  for (;;) {
    p_.prompts.Prompt(select, 42, 1, allowed, key);
    if (key == code::kExtended) {
      p_.prompts.PassOn(key);
      continue;
    }
    // Leaving is tested before the hot keys, so a key in both sets ends the dialogue.
    if (leave[key]) break;
    if (hot[key]) {
      p_.prompts.DispatchWithScreen(key);
      continue;
    }
    if (key == 'P') {
      int person = 0, spouse = 0;
      // A refused or abandoned choice prints nothing and returns to the selection prompt.
      if (ChooseCouple(person, spouse, key)) {
        PrintSheet(person, spouse, kind_);
        uint8_t dropped = 0;
        // Keys typed during the print are thrown away, or they would answer the next prompt.
        p_.keys.EmptyKeyboard(dropped);
      }
    } else if (key == 'B') {
      const KeySet pages = MakeKeySet({'F', 'S'}) + leave;
      for (;;) {
        p_.prompts.Prompt("F)irst page,  S)econd page,  Q)uit", 42, 1, pages, key);
        // Leaves only the choice of pages; the outer loop then prompts again and overwrites the
        // key.
        if (leave[key]) break;
        PrintBlank(key == 'S');
      }
    }
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  p_.settings.run().indexFeature = brief;
  // The caller must not act on the key that ended the dialogue.
  key = code::kNoOp;
}

// Shows the person's marriages and children so that a spouse can be picked from them, and returns
// true when a sheet can be printed. A spouse of 0 is a valid result and means a sheet with one
// parent.
bool FamilyGroupSheet::ChooseCouple(int& person, int& spouse, uint8_t& key) {
  Screen& s = p_.screen;
  const uint8_t normal = p_.Attr(colour::kNormal);
  p_.editor.PersonNumberPrompt(person, 60, 1, key);
  if (!p_.source.InUse(person)) return false;
  s.ClearRows(3, 25);
  s.WriteText("Marriages and children of ", 1, 3, normal);
  s.WriteText("#", 27, 3, normal);
  s.WriteText(ScreenName(person, 50), 28, 3, normal);
  int row = 4;
  for (const std::string& line : lines_.MarriageLines(person, 5)) s.WriteText(line, 1, row++, normal);
  // The children table a screenful at a time below its heading.
  const std::vector<std::string> children = lines_.ChildrenLines(person);
  // The first line of the table stays on the screen while the rows below it are cleared for the
  // next screenful. After two marriage lines the table starts at row 6, top is 7, and rows 7 to 24
  // hold 18 children at a time.
  const int top = row + 1;
  for (size_t i = 0; i < children.size(); ++i) {
    if (row > 24) {
      s.WriteText("More children to come...press any key.", 21, 25, normal);
      uint8_t any = 0;
      p_.keys.WaitAnyKey(any);
      s.ClearRows(top, 25);
      row = top;
    }
    s.WriteText(children[i], 1, row++, normal);
  }
  const KeySet leave = LeaveKeys();
  p_.prompts.Prompt("Select :  S)pouse #,   Q)uit", 42, 1, MakeKeySet({'S'}) + leave, key);
  if (key != 'S') return false;
  for (;;) {
    s.WriteText(Spaces(39), 42, 1, normal);
    s.WriteText("Spouse #", 44, 1, normal);
    std::string text, ditto;
    p_.editor.EditField(text, ditto, 3, 52, 1, MakeKeySet({code::kEnter, code::kF10, code::kEsc}),
                        key, true);
    if (key == code::kEsc) return false;
    // An empty answer takes the current person, who must still pass the test below.
    if (Trim(text).empty()) {
      spouse = p_.settings.options().currentPerson;
    } else {
      spouse = TextToNumber(Trim(text));
      // Only a plain 0 means no spouse. An answer such as 00 also gives the number 0, but it fails
      // the range test and beeps.
      if (Trim(text) == "0") break;
    }
    // The range is tested first, so the source is not asked about a number outside it.
    if (spouse >= 1 && spouse <= kMaxPersons && p_.source.InUse(spouse)) break;
    p_.screen.sound().ErrorBeep();
  }
  s.ClearRows(3, 3);
  s.WriteText("#" + ScreenName(person, 30), 2, 3, normal);
  if (spouse != 0) s.WriteText("#" + ScreenName(spouse, 30), 41, 3, normal);
  if (spouse == person) {
    s.sound().ErrorBeep();
    s.WriteText("Sorry, THE KINSCRIBE cannot print a Family Sheet for two indentical persons.", 1,
                4, normal);
    return false;
  }
  return true;
}

// ---- line forms ----

void FamilyGroupSheet::NameLine(const char* label, int number) {
  OutputChannel& out = p_.channel;
  out.Blanks(LeftMargin());
  out.WriteControl(6);
  out.Write(label);
  // Number 0 leaves the name out but keeps the line with its label.
  if (number != 0) out.Write(Name(number, 60));
  out.WriteControl(7);
  out.WriteLine();
  Count();
}

void FamilyGroupSheet::DateLine(const std::string& label, const StoredDate& date,
                                const std::string& place) {
  TextDateLine(label, Padded(Date(date), kDateWidth), place);
}

// The date text as given (24 columns, or longer with one blank after it), then the place,
// wrapped once under itself.
void FamilyGroupSheet::TextDateLine(const std::string& label, const std::string& text,
                                    const std::string& place) {
  OutputChannel& out = p_.channel;
  const int used = static_cast<int>(label.size() + text.size());
  // The room left for the place. With a width of 80, a margin of 5, a label of 9 and 24 date
  // columns it is 80 - 5 - 33 = 42. Lines in the children's part lose five more to the prefix.
  const int wrap = ChildSection() ? PageWidth() - margin_ - used - 5
                                  : PageWidth() - LeftMargin() - used;
  out.Blanks(margin_);
  out.Write(Prefix() + label + text);
  if (static_cast<int>(place.size()) <= std::max(wrap, 0)) {
    out.WriteLine(place);
    Count();
    return;
  }
  const auto [first, rest] = CutAtBlank(place, static_cast<size_t>(std::max(wrap, 0) + 1));
  out.WriteLine(first);
  out.Blanks(margin_);
  out.Write(Prefix());
  // Together with the margin and prefix this puts the rest of the place under its first part.
  out.Blanks(used);
  out.WriteLine(rest);
  Count(2);
}

// Lists the marriages not already shown on the sheet. The entries are gathered in one text, full
// lines are written as it grows, and the remainder follows at the end. The label waits for the
// first entry, so a person without further marriages gets no line.
void FamilyGroupSheet::MarriageList(int person, int leaveOutSpouse) {
  OutputChannel& out = p_.channel;
  const bool child = ChildSection();
  const int width = child ? PageWidth() - margin_ - 10 : PageWidth() - LeftMargin() - 9;
  const int indent = child ? 6 : 9;
  std::string text;
  bool started = false;
  for (const ChartMarriage& m : p_.source.MarriagesOf(person)) {
    // Leaves out the one marriage already printed on a MARR line. Another marriage to the same
    // spouse is still listed, since the whole record is compared.
    if (printedMarriage_ && m.spouse == printedSpouse_ &&
        SameMarriage(m.marriage, *printedMarriage_)) {
      continue;
    }
    if (leaveOutSpouse != 0 && m.spouse == leaveOutSpouse) continue;
    if (!started) {
      out.Blanks(margin_);
      out.Write(Prefix() + (child ? "ALSO:" : "ADD. SP:"));
      started = true;
    }
    const std::string date = Date(m.marriage.date);
    text += std::string(" ") + (m.marriage.Divorce() ? "Divorced " : "Married ") +
            (date.empty() ? "" : date + " ") + Name(m.spouse, 60) + "; ";
    // A loop, because one long entry can fill more than one line.
    while (static_cast<int>(text.size()) > std::max(width, 1)) {
      const auto [line, rest] = CutAtBlank(text, static_cast<size_t>(width + 1));
      out.WriteLine(line);
      Count();
      out.Blanks(margin_);
      out.Write(Prefix());
      out.Blanks(indent);
      text = rest;
    }
  }
  if (!started) return;
  if (text == ",") text.clear();
  out.WriteLine(text);
  Count();
}

void FamilyGroupSheet::Rule(char ch) {
  // Starts at the page's margin and not at margin_, so rules among the indented grandchildren
  // still run the full width.
  p_.channel.Blanks(LeftMargin());
  p_.channel.WriteLine(Repeat(ch, PageWidth() - LeftMargin()));
  Count();
}

// ---- pages ----

void FamilyGroupSheet::ResearcherLine() {
  // This blank line and the researcher's line are the two that PageCheck keeps free on page 1.
  p_.channel.WriteLine();
  p_.researcher.Print(p_.channel, PageWidth(), LeftMargin());
}

void FamilyGroupSheet::Heading() {
  OutputChannel& out = p_.channel;
  const Options& options = p_.settings.options();
  Screen& s = p_.screen;
  s.WriteText("Currently printing FAMILY ", 42, 1, p_.Attr(colour::kNormal));
  s.WriteText(kind_ == FamilyReportKind::kGroupSheet ? "GROUP ...  " : "REPORT ... ", 68, 1,
              p_.Attr(colour::kNormal));
  out.ResetPrinter();
  linesPerPage_ = options.linesPerPage6;
  if (options.eightLinesPerInch) {
    out.WriteControl(5);
    linesPerPage_ = options.linesPerPage8;
  }
  const bool group = kind_ == FamilyReportKind::kGroupSheet;
  // The shorter title gets two more blanks so that both centre on the same column: 14 - 27 + 11
  // and 14 - 25 + 9 both give 2 left of the middle.
  std::string line = Spaces(LeftMargin()) + "THE KINSCRIBE " +
                     Spaces((PageWidth() - LeftMargin()) / 2 - 27 + (group ? 2 : 0)) +
                     (group ? "FAMILY GROUP SHEET" : "EXTENDED FAMILY REPORT");
  const std::string date = ChartDate(p_.dates.today);
  // The date is set right in the last 12 columns, so the line ends at the page width.
  line += Spaces(PageWidth() - static_cast<int>(line.size()) - 12) + Spaces(12 - static_cast<int>(date.size())) + date;
  out.WriteLine(line);
  // Set before the rule, which counts itself as the second line.
  printed_ = 1;
  Rule('=');
  page_ = 1;
}

void FamilyGroupSheet::PageCheck(int reserve) {
  const int perPage = linesPerPage_ - reserve;
  // With 60 lines a page and a reserve of 4, page 1 ends once more than 54 lines are printed and a
  // later page once more than 56 are.
  if (page_ == 1 ? printed_ + 2 > perPage : printed_ > perPage) NewPage();
}

void FamilyGroupSheet::NewPage() {
  OutputChannel& out = p_.channel;
  // The researcher is named at the foot of page 1 only, here or at the end of PrintSheet when the
  // sheet has a single page.
  if (page_ == 1) ResearcherLine();
  out.Write(std::string(1, kFormFeed));
  ++page_;
  const bool group = kind_ == FamilyReportKind::kGroupSheet;
  out.WriteLine(Spaces(LeftMargin()) + "THE KINSCRIBE " +
                Spaces((PageWidth() - LeftMargin()) / 2 - 27 + (group ? 2 : 0)) +
                (group ? "FAMILY GROUP SHEET -p" : "EXTENDED FAMILY REPORT -p") +
                std::to_string(page_) + "-");
  Rule('=');
  auto coupleLine = [&](const char* label, int number) {
    out.Blanks(LeftMargin());
    out.Write(label);
    out.WriteControl(6);
    if (number != 0) out.Write(Name(number, 60));
    out.WriteControl(7);
    out.WriteLine();
  };
  // Goes by the sex in the person's own record, while PersonBlock labels both blocks by the main
  // person's sex.
  auto label = [](const PersonRecord& r) {
    return r.sex == kSexMale ? "HUSBAND: " : (r.sex == kSexFemale ? "   WIFE: " : " SPOUSE: ");
  };
  coupleLine(label(personRecord_), person_);
  coupleLine(spouse_ != 0 ? label(spouseRecord_) : " SPOUSE: ", spouse_);
  if (section_ == Section::kGrandchild) coupleLine("  CHILD: ", gcParent_);
  Rule('=');
  // Title, rule, two names and rule make 5, and the CHILD line makes 6. This replaces whatever the
  // rules above have counted.
  printed_ = section_ == Section::kGrandchild ? 6 : 5;
}

// ---- the printed sheet ----

void FamilyGroupSheet::PrintSheet(int person, int spouse, FamilyReportKind kind) {
  // Nothing has been written yet, so an unreadable or deleted person, or a couple of one person,
  // leaves no half-made page.
  if (!p_.source.Read(person, personRecord_) || personRecord_.status != 0 || spouse == person) {
    return;
  }
  spouseRecord_ = PersonRecord::NewPerson();
  // A spouse who can't be read is treated as no spouse, and the sheet is still printed.
  if (spouse != 0 && !p_.source.Read(spouse, spouseRecord_)) spouse = 0;
  kind_ = kind;
  person_ = person;
  spouse_ = spouse;
  section_ = Section::kCouple;
  margin_ = LeftMargin();
  prefix_.clear();
  // The fields live on between sheets, so numbering, cancelling and the remembered marriage must
  // all start afresh here.
  running_ = 1;
  cancel_ = false;
  printedMarriage_.reset();
  printedSpouse_ = 0;
  Heading();
  PersonBlock(person, false, false);
  PersonBlock(spouse, true, false);
  Children();
  // Children leaves the state set for child lines, and the notes and sources below need the
  // couple's form again.
  section_ = Section::kCouple;
  margin_ = LeftMargin();
  // With setting 0, notes and sources follow the children. With setting 1, sources are printed
  // inside the blocks instead.
  if (p_.settings.options().familyForms == 0) {
    p_.channel.WriteControl(12);
    for (const int n : {person, spouse}) {
      if (n == 0) continue;
      PersonRecord r;
      p_.source.Read(n, r);
      HistoryNotes(n);
      if (!records_.SourcesOf(r).empty()) PersonBlock(n, n == spouse, true);
    }
  }
  if (page_ == 1) ResearcherLine();
  EndReportJob(p_.channel);
}

// Writes one parent's block. With sourcesOnly it is just the name, the sources and a rule, for the
// pass after the children.
void FamilyGroupSheet::PersonBlock(int number, bool spouseBlock, bool sourcesOnly) {
  PersonRecord r = PersonRecord::NewPerson();
  // A deleted person prints with the deleted-person name and nothing else.
  const bool known = number != 0 && p_.source.Read(number, r) && r.status == 0;
  // A failed read or a deleted person may have left values in the record, and they must not be
  // printed.
  if (!known) r = PersonRecord::NewPerson();
  // The spouse's label is the opposite of the main person's, whatever sex the spouse's record
  // gives. When the main person's sex is unknown, both labels stay blank.
  const PersonRecord& main = personRecord_;
  const char* label = "         ";
  if (!spouseBlock) {
    if (main.sex == kSexMale) label = "HUSBAND: ";
    if (main.sex == kSexFemale) label = "   WIFE: ";
  } else {
    if (main.sex == kSexMale) label = "   WIFE: ";
    if (main.sex == kSexFemale) label = "HUSBAND: ";
  }
  NameLine(label, number);
  const int setting = p_.settings.options().familyForms;
  if (!sourcesOnly) {
    DateLine("   BORN: ", r.birthDate, known ? p_.source.Place(r.birthState, r.birthCounty, r.birthPlace) : "");
    if (const auto chr = known ? records_.ChristeningOf(number, r) : std::nullopt) {
      DateLine("   CHRD: ", chr->date, p_.source.Place(chr->state, chr->county, chr->place));
    }
    // The couple's marriage is printed once, in the first block.
    if (!spouseBlock) {
      bool found = false;
      for (const ChartMarriage& m : p_.source.MarriagesOf(number)) {
        if (spouse_ == 0 || m.spouse != spouse_) continue;
        // Remembered so that MarriageList doesn't repeat it under the additional spouses.
        printedMarriage_ = m.marriage;
        printedSpouse_ = m.spouse;
        DateLine("   MARR: ", m.marriage.KeyDate(),
                 p_.source.Place(m.marriage.state, m.marriage.county, m.marriage.place));
        found = true;
        break;
      }
      if (!found) {
        p_.channel.Blanks(margin_);
        p_.channel.WriteLine("   MARR: ");
        Count();
      }
    }
    DateLine("   DIED: ", r.deathDate, known ? p_.source.Place(r.deathState, r.deathCounty, r.deathPlace) : "");
    if (known) {
      WillLine(number, r);
      BurialLine(number, r, " BURIED: ");
      const std::string occupation = p_.source.Line(r.occupation);
      const std::string note = p_.source.Line(r.note);
      OutputChannel& out = p_.channel;
      if (!occupation.empty()) {
        out.Blanks(LeftMargin());
        out.Write("    OCC: " + occupation);
      }
      if (!note.empty()) {
        // Occupation and note share a line when the note is short enough. With a width of 80, a
        // margin of 5 and an occupation of 10 characters, after is 24, and a note of 47 characters
        // or more (80 - 24 - 9) moves to its own line.
        const int after = occupation.empty() ? 0 : LeftMargin() + 9 + static_cast<int>(occupation.size());
        if (static_cast<int>(note.size()) >= PageWidth() - after - 9) {
          if (!occupation.empty()) {
            out.WriteLine();
            Count();
          }
          out.Blanks(LeftMargin());
        } else if (!occupation.empty()) {
          out.Write("  ");
        } else {
          out.Blanks(LeftMargin());
        }
        out.WriteLine("   NOTE: " + note);
        Count();
      } else if (!occupation.empty()) {
        out.WriteLine();
        Count();
      }
      if (const auto imm = records_.ImmigrationOf(number, r)) {
        DateLine("IMMGRTN: ", imm->date, p_.source.Place("X", imm->county, imm->place));
      }
      // The spouse's block leaves out all marriages to the main person, since these belong to the
      // first block.
      MarriageList(number, spouseBlock ? person_ : 0);
    }
    NarrativeParagraph paragraph(p_);
    for (const auto& [text, parent] : {std::pair{" FATHER: ", r.father}, std::pair{" MOTHER: ", r.mother}}) {
      p_.channel.Blanks(LeftMargin());
      p_.channel.Write(text);
      if (known && parent != 0) {
        // Print returns the lines it wrote, which vary with the length of the paragraph.
        Count(paragraph.Print(parent, 0, NarrativeMode::kContinued));
      } else {
        p_.channel.WriteLine();
        Count();
      }
    }
    if (known) OrdinanceLines(r);
  }
  const bool hasSources = known && !records_.SourcesOf(r).empty();
  // Setting 1 prints the sources in the normal block, setting 0 only in the later pass, so they
  // don't appear twice.
  if (hasSources && (setting == 1 || (sourcesOnly && setting == 0))) SourceLines(r);
  if (!(sourcesOnly && !hasSources && setting == 0)) Rule('=');
}

void FamilyGroupSheet::WillLine(int number, const PersonRecord& r) {
  const auto will = records_.WillOf(number, r);
  if (!will) return;
  const bool child = ChildSection();
  const std::string date = Date(will->date);
  const std::string probate = Date(will->probate);
  std::string label, text;
  switch (will->kind) {
    case kWill:
      // With only a probate date the line is labelled as the probate. With both dates they are
      // joined by a caret, so 1860 and 1861 give "1860^1861".
      if (date.empty() && !probate.empty()) {
        label = child ? " PBT: " : "PROBATE: ";
        text = probate;
      } else {
        label = child ? "WILL: " : "   WILL: ";
        text = date + (probate.empty() ? "" : "^" + probate);
      }
      break;
    case kEstate:
      label = child ? " EST: " : " ESTATE: ";
      text = date.empty() ? probate : date;
      break;
    default:
      label = child ? " W/E: " : "WLL/EST: ";
      text = date.empty() ? probate : date;
      break;
  }
  // Two joined dates can fill the date column, and then one blank keeps them apart from the place.
  text = static_cast<int>(text.size()) >= kDateWidth ? text + " " : Padded(text, kDateWidth);
  TextDateLine(label, text, p_.source.Place(will->state, will->county, will->place));
}

void FamilyGroupSheet::BurialLine(int number, const PersonRecord& r, const std::string& label) {
  const auto burial = records_.BurialOf(number, r);
  if (!burial) return;
  OutputChannel& out = p_.channel;
  const std::string name = CemeteryNameFull(burial->cemetery.name);
  const std::string place =
      p_.source.Place(burial->cemetery.state, burial->cemetery.county, burial->cemetery.place);
  const std::string text = name + (place.empty() ? "" : ", " + place);
  const int lead = static_cast<int>(Prefix().size() + label.size());
  // The room for the cemetery and its place after margin, prefix and label; a longer text is cut
  // once.
  const int room = PageWidth() - margin_ - lead;
  out.Blanks(margin_);
  out.Write(Prefix() + label);
  if (static_cast<int>(text.size()) <= std::max(room, 0)) {
    out.WriteLine(text);
    Count();
    return;
  }
  const auto [first, rest] = CutAtBlank(text, static_cast<size_t>(std::max(room, 1)));
  out.WriteLine(first);
  out.Blanks(margin_ + lead + static_cast<int>(name.size()) - static_cast<int>(Prefix().size()));
  out.WriteLine(rest);
  Count(2);
}

void FamilyGroupSheet::OrdinanceLines(const PersonRecord& r) {
  const auto record = records_.OrdinancesOf(r);
  if (!record) return;
  const bool full = PageWidth() - LeftMargin() >= 90 || ChildSection();
  static const char* const kFull[] = {" Seal Par: ", "Baptism: ", "Endowment: ", "Seal Sp: "};
  static const char* const kShort[] = {"SPr: ", "Bpt: ", "End: ", "SSp: "};
  auto ordinance = [&](int i, bool first) {
    const Ordinance& o = record->ordinances[i];
    const std::string date = Date(o.date);
    // The left date is padded so that the right column lines up, and the right one is cut at 23
    // characters to limit the line.
    return std::string(full ? kFull[i] : kShort[i]) + Padded(o.code, 4) +
           (first ? Padded(date, kDateWidth) : date.substr(0, 23));
  };
  OutputChannel& out = p_.channel;
  out.Blanks(margin_);
  out.WriteLine((ChildSection() ? Prefix() + " LDS: " : "LDS ORDINANCE: ") + ordinance(0, true) +
                ordinance(1, false));
  out.Blanks(margin_);
  out.WriteLine((ChildSection() ? Prefix() + Spaces(6) : Spaces(15)) + ordinance(2, true) +
                ordinance(3, false));
  Count(2);
}

void FamilyGroupSheet::SourceLines(const PersonRecord& r) {
  const bool shortTypes =
      section_ == Section::kGrandchild && PageWidth() - LeftMargin() < 83;
  bool first = true;
  for (const Citation& c : records_.SourcesOf(r)) {
    // Types outside 1 to 8 are treated as 8, which keeps the index inside the label table.
    const uint8_t type = c.type >= 1 && c.type <= 8 ? c.type : 8;
    std::string label = ChildSection() ? Prefix() + (first ? "SRCE: " : Spaces(6))
                                       : (first ? "SOURCES: " : Spaces(9));
    p_.channel.Blanks(margin_);
    p_.channel.WriteLine(label + (shortTypes ? kShortTypes[type] : SourceTypeName(type)) + c.text);
    Count();
    // Checked after each citation, because a long list of sources can run past the end of the
    // page.
    PageCheck();
    first = false;
  }
}

// ---- children and grandchildren ----

void FamilyGroupSheet::Children() {
  p_.channel.WriteControl(11);
  section_ = Section::kChild;
  margin_ = LeftMargin();
  prefix_ = ChildPrefix();
  std::vector<ChildItem> children;
  ChildItem item;
  bool found = p_.source.FirstChild(person_, item);
  // The first four bytes of a child's key hold the two parents. With no spouse, spouse_ is 0 and
  // the children without another parent are chosen.
  const std::string couple = PersonKey(person_) + PersonKey(spouse_);
  // The walk passes all of the person's children, those of other couples too, so the steps are
  // limited separately from the children kept.
  for (size_t walk = 0; found && walk < kMaxChildWalk &&
                      static_cast<int>(children.size()) < kMaxSheetChildren;
       ++walk) {
    if (item.key.compare(0, 4, couple) == 0) children.push_back(item);
    ChildItem next;
    found = p_.source.NextChild(item, next);
    item = next;
  }
  for (size_t i = 0; i < children.size() && !cancel_; ++i) {
    const bool last = i + 1 == children.size();
    // The child's number is the fifth byte. The cast keeps a value above 127 from turning negative
    // where char is signed.
    const int number = static_cast<uint8_t>(children[i].key[4]);
    ChildEntry(children[i].child, number, 0, last);
    if (kind_ == FamilyReportKind::kExtended && !cancel_) GrandchildrenOf(children[i].child, last);
  }
  // The closing rule comes from here, which is why the last entry writes none of its own.
  if (!children.empty()) Rule('=');
}

void FamilyGroupSheet::GrandchildLine(int otherParent, const std::string& mark) {
  OutputChannel& out = p_.channel;
  out.Blanks(margin_);
  out.Write(Prefix() + Spaces(6) + "Grandchild by " + mark);
  // With the uncertainty mark the name gets 63 - 4 = 59 columns; without it Name brings 63 down to
  // 60.
  const int width = 63 - static_cast<int>(mark.size());
  out.WriteLine(Name(otherParent, width));
  Count();
}

// Stands in for a number that no recorded child has, and moves running_ on so that the next entry
// keeps its own number.
void FamilyGroupSheet::BlankEntry(int otherParent) {
  OutputChannel& out = p_.channel;
  if (section_ == Section::kGrandchild) {
    out.Blanks(margin_);
    out.Write(Prefix() + Spaces(6) + "Grandchild by ");
    out.WriteLine(Name(otherParent, PageWidth() - LeftMargin() - 29));
    Count();
  }
  out.Blanks(margin_);
  out.Write(RightAligned(running_, 2) + " ");
  out.WriteControl(1);
  out.WriteLine(" NAME: ");
  for (const char* label : {"BORN: ", "MARR: ", "DIED: "}) {
    out.Blanks(margin_);
    out.WriteLine(Prefix() + label);
  }
  Count(4);
  Rule('-');
  ++running_;
}

// Writes one child or grandchild; section_ decides which. For the length of the entry the prefix
// carries the uncertainty mark and, on the birth line, the sex, so the plain prefix is kept and
// put back at the end.
void FamilyGroupSheet::ChildEntry(int child, int childNumber, int otherParent, bool last) {
  PageCheck(4);
  if (childNumber != kChildNumberNone) {
    // Fills gaps in the numbering: after child 1, a child numbered 3 is preceded by a blank entry
    // 2. A repeated or lower number adds none, and the child takes the next running number, so two
    // children numbered 1 appear as 1 and 2.
    for (int guard = 0; running_ < childNumber && guard < kMaxSheetChildren; ++guard) {
      BlankEntry(otherParent);
    }
  }
  PersonRecord r;
  const bool known = p_.source.Read(child, r) && r.status == 0;
  // The bar becomes "?" where the link to the couple's person is uncertain.
  const std::string plain = prefix_;
  std::string mark;
  bool uncertain = false;
  if (known) {
    if (section_ == Section::kChild) {
      uncertain = (r.flags & (person_flag::kFatherUncertain | person_flag::kMotherUncertain)) != 0;
    } else {
      // A grandchild's link to the couple's child is marked in the bar, and the link to the other
      // parent by "(?)" before that parent's name. Which flag means which depends on whether the
      // couple's child is the father.
      const bool viaFather = r.father == gcParent_;
      const uint16_t toChild = viaFather ? person_flag::kFatherUncertain : person_flag::kMotherUncertain;
      const uint16_t toOther = viaFather ? person_flag::kMotherUncertain : person_flag::kFatherUncertain;
      uncertain = (r.flags & toChild) != 0;
      if ((r.flags & toOther) != 0) mark = "(?) ";
    }
  }
  if (uncertain) prefix_[3] = '?';
  OutputChannel& out = p_.channel;
  if (section_ == Section::kGrandchild) GrandchildLine(otherParent, mark);
  out.Blanks(margin_);
  // The number takes the three columns that are blank in the prefix, so the bar stays in line with
  // the lines below.
  out.Write(RightAligned(running_, 2) + " " + std::string(1, prefix_[3]) + " NAME: ");
  out.WriteControl(6);
  out.Write(Name(child, PageWidth() - margin_ - 11));
  out.WriteControl(7);
  out.WriteLine();
  Count();
  ++running_;
  const std::string withBar = prefix_;
  // The sex takes the three leading columns of the birth line; the bar or question mark after them
  // is kept.
  if (known && r.sex == kSexMale) prefix_ = " M " + withBar.substr(3);
  if (known && r.sex == kSexFemale) prefix_ = " F " + withBar.substr(3);
  DateLine("BORN: ", r.birthDate, known ? p_.source.Place(r.birthState, r.birthCounty, r.birthPlace) : "");
  prefix_ = withBar;
  // Must be cleared for each entry, or MarriageList could leave out a marriage because of one
  // printed earlier.
  printedMarriage_.reset();
  printedSpouse_ = 0;
  if (known) {
    if (const auto chr = records_.ChristeningOf(child, r)) {
      DateLine("CHRD: ", chr->date, p_.source.Place(chr->state, chr->county, chr->place));
    }
    const std::vector<ChartMarriage> marriages = p_.source.MarriagesOf(child);
    const ChartMarriage* shown = nullptr;
    for (const ChartMarriage& m : marriages) {
      // The marriage to the spouse in the child's record is preferred, and the first one is used
      // when none matches. The pointer refers into marriages, which must stay unchanged while it
      // is used.
      if (m.spouse == r.spouse) shown = &m;
      if (shown) break;
    }
    if (!shown && !marriages.empty()) shown = &marriages.front();
    if (shown) {
      printedMarriage_ = shown->marriage;
      printedSpouse_ = shown->spouse;
      DateLine("MARR: ", shown->marriage.KeyDate(),
               p_.source.Place(shown->marriage.state, shown->marriage.county, shown->marriage.place));
    } else {
      out.Blanks(margin_);
      out.WriteLine(Prefix() + "MARR: ");
      Count();
    }
    DateLine("DIED: ", r.deathDate, p_.source.Place(r.deathState, r.deathCounty, r.deathPlace));
    WillLine(child, r);
    BurialLine(child, r, " BUR: ");
    // Without a spouse in the record, the spouse of the marriage shown above is used.
    const int spouse = r.spouse != 0 ? r.spouse : printedSpouse_;
    PersonRecord s;
    if (spouse != 0 && p_.source.Read(spouse, s) && s.status == 0) {
      const char* label = r.sex == kSexMale ? "WIFE: " : (r.sex == kSexFemale ? "HUSB: " : "MATE: ");
      out.Blanks(margin_);
      out.Write(Prefix() + label);
      out.WriteControl(6);
      out.Write(Name(spouse, PageWidth() - margin_ - 11));
      out.WriteControl(7);
      out.WriteLine();
      out.Blanks(margin_);
      out.WriteLine(Prefix() + Spaces(6) + "BORN: " + Padded(Date(s.birthDate), kDateWidth) +
                    "DIED: " + Padded(Date(s.deathDate), kDateWidth));
      Count(2);
    }
    MarriageList(child, 0);
    if (const std::string note = p_.source.Line(r.note); !note.empty()) {
      out.Blanks(margin_);
      out.WriteLine(Prefix() + "NOTE: " + note);
      Count();
    }
    OrdinanceLines(r);
    if (p_.settings.options().familyForms == 1) SourceLines(r);
  }
  // Without this a question mark would carry over to the next child.
  prefix_ = plain;
  // The last entry leaves the rule to the caller, which closes the section or starts the
  // grandchildren.
  if (!last) Rule('-');
  // Asked between entries, so a cancelled print doesn't stop in the middle of a child.
  CancelCheck();
}

// Prints a child's own children as indented entries, numbered from 1 for each other parent. It
// borrows the running number, section and margin of the children's list and puts them back before
// returning.
void FamilyGroupSheet::GrandchildrenOf(int child, bool lastChild) {
  PersonRecord r;
  if (!p_.source.Read(child, r) || r.status != 0) return;
  std::vector<Grandchild> first, others;
  ChildItem item;
  bool found = p_.source.FirstChild(child, item);
  for (int n = 0; found && n < kMaxSheetChildren; ++n) {
    Grandchild g{item.child, item.OtherParent(), static_cast<uint8_t>(item.key[4])};
    (g.otherParent == r.spouse ? first : others).push_back(g);
    ChildItem next;
    found = p_.source.NextChild(item, next);
    item = next;
  }
  first.insert(first.end(), others.begin(), others.end());
  if (first.size() > static_cast<size_t>(kMaxSheetChildren)) first.resize(kMaxSheetChildren);
  if (first.empty()) return;
  const int savedRunning = running_;
  section_ = Section::kGrandchild;
  margin_ = LeftMargin() + 4;
  gcParent_ = child;
  running_ = 1;
  // ChildEntry wrote no rule after the last child, so one is needed before the grandchildren.
  if (lastChild) Rule('-');
  int previous = first.front().otherParent;
  for (size_t i = 0; i < first.size() && !cancel_; ++i) {
    if (first[i].otherParent != previous) {
      // Child numbers belong to one couple, so numbering restarts; going on from the old value
      // would lose the blank entries for gaps.
      running_ = 1;
      Rule('-');
      previous = first[i].otherParent;
    }
    // Only the last grandchild of the last child goes without a rule; after any other, more
    // entries follow.
    ChildEntry(first[i].child, first[i].number, first[i].otherParent,
               lastChild && i + 1 == first.size());
  }
  running_ = savedRunning;
  section_ = Section::kChild;
  margin_ = LeftMargin();
}

void FamilyGroupSheet::CancelCheck() {
  if (!p_.keys.KeyWaiting()) return;
  uint8_t key = 0;
  // The key that interrupted the print is discarded and only raises the question; the answer is
  // read afresh.
  p_.keys.EmptyKeyboard(key);
  Screen& s = p_.screen;
  s.WriteCentred("DO YOU WISH TO CANCEL THE REST OF THIS FAMILY PRINT (Y/N)?", 12,
                 p_.Attr(colour::kNormal));
  do {
    key = p_.keys.ReadCommandCode();
    // An extended key sends a second code, which must be read too, or it could be taken for a Y or
    // an N.
    if (key == code::kExtended) p_.keys.ReadScan();
  } while (key != 'Y' && key != 'N');
  s.ClearRows(12, 12);
  if (key == 'Y') cancel_ = true;
}

void FamilyGroupSheet::HistoryNotes(int number) {
  const auto notes = records_.HistoryNotes(number);
  if (!notes) return;
  // Starts a new page near the foot so that the heading isn't left there without its notes.
  if (printed_ > linesPerPage_ - 4) NewPage();
  OutputChannel& out = p_.channel;
  out.Blanks(LeftMargin());
  out.WriteControl(6);
  out.Write("HISTORY NOTES: " + Name(number, 60));
  out.WriteControl(7);
  out.WriteLine();
  Count();
  const int width = PageWidth() - LeftMargin();
  // Leaves 80 columns for the note lines where it can: a width of 84 gives an indent of 4, 75
  // gives none, and 88 or more gives 8.
  const int indent = width < 88 ? std::max(width - 80, 0) : 8;
  for (const std::string& line : *notes) {
    out.Blanks(LeftMargin() + indent);
    out.WriteLine(line);
    Count();
    PageCheck();
  }
  PersonRecord r;
  p_.source.Read(number, r);
  // A light rule when the person's sources follow directly, and a double one when the notes close
  // the part.
  Rule(records_.SourcesOf(r).empty() ? '=' : '-');
}

// ---- the blank sheet ----

void FamilyGroupSheet::PrintBlank(bool secondPage) {
  OutputChannel& out = p_.channel;
  const Options& options = p_.settings.options();
  out.WriteControl(options.eightLinesPerInch ? 5 : 4);
  const int lm = LeftMargin();
  const int w = PageWidth() - lm;
  // Stops at zero, so a narrow page gets no line to write on instead of a bad length.
  auto u = [](int n) { return std::string(std::max(n, 0), '_'); };
  auto bar = [&] { out.WriteControl(1); };
  out.Blanks(lm);
  out.WriteLine(std::string("THE KINSCRIBE ") + Spaces(21) + "FAMILY GROUP SHEET" +
                (secondPage ? " - continuation" : ""));
  Rule('=');
  const std::string x = ChildPrefix();
  auto entry = [&](int n, bool lastOnPage) {
    out.Blanks(lm);
    out.Write(RightAligned(n, 2) + " ");
    bar();
    // The 11 columns are the number with its blank (3), the bar (1) and the label (7).
    out.WriteLine(" NAME: " + u(w - 11));
    out.Blanks(lm);
    out.Write("Sex");
    bar();
    out.Write(" BORN: " + u(18));
    bar();
    // The first 30 columns are taken: 3 + 1 + 7 before the date, 18 for it and 1 for the bar.
    out.WriteLine(u(w - 30));
    for (const char* label : {"CHRD: ", "MARR: ", "DIED: "}) {
      out.Blanks(lm);
      out.Write(x + label + u(18));
      bar();
      out.WriteLine(u(w - 30));
    }
    out.Blanks(lm);
    out.WriteLine(x + " BUR: " + u(w - 11));
    out.Blanks(lm);
    out.WriteLine(x + "SPSE: ");
    Rule(lastOnPage ? '=' : '-');
  };
  const bool eight = options.eightLinesPerInch;
  if (!secondPage) {
    for (const char* label : {"HUSBAND: ", "   WIFE: "}) {
      out.Blanks(lm);
      out.WriteControl(6);
      out.Write(label);
      out.WriteControl(7);
      out.WriteLine(u(w - 9));
      for (const char* date : {"   BORN: ", "   CHRD: ", "   MARR: ", "   DIED: "}) {
        out.Blanks(lm);
        out.Write(std::string(date) + u(20));
        bar();
        out.WriteLine(u(w - 30));
      }
      for (const char* line : {" BURIED: ", "    OCC: ", "ADD. SP: ", "   NOTE: ", " FATHER: "}) {
        out.Blanks(lm);
        out.WriteLine(line + u(w - 9));
      }
      out.Blanks(lm);
      out.WriteLine(" MOTHER: ");
      Rule('=');
    }
    const int lastEntry = eight ? 7 : 4;
    for (int n = 1; n <= lastEntry; ++n) entry(n, n == lastEntry);
  } else {
    for (const char* label : {"HUSBAND: ", "   WIFE: "}) {
      out.Blanks(lm);
      out.WriteControl(6);
      out.Write(label);
      out.WriteControl(7);
      out.WriteLine();
    }
    Rule('=');
    const int firstEntry = eight ? 8 : 5, lastEntry = eight ? 16 : 11;
    for (int n = firstEntry; n <= lastEntry; ++n) entry(n, n == lastEntry);
  }
  EndReportJob(out);
}

}  // namespace kscrib
