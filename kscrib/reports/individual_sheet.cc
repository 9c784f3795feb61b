/*
 * Prints a one-person report, section by section, to the output channel. Print reads the record
 * and calls the section methods in sheet order; these collect words and punctuation in a
 * SectionText and pass the result to Section, which wraps it and writes through Line. Line counts
 * lines and turns the page when it is full. Heading must run first, because it sets the page
 * number, line count, page length and repeated heading that the rest depend on.
 */
#include "kscrib/reports/individual_sheet.h"

#include <algorithm>
#include <set>

#include "kscrib/dates/format_date.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// The section labels are padded to this width, so continuation lines indented by kIndent stand
// under the text.
constexpr int kLabelWidth = 13;
constexpr size_t kMaxHeading = 160;
constexpr size_t kMaxSheetMarriages = 32;
constexpr int kMaxSheetChildren = 500;
const std::string kIndent(kLabelWidth, ' ');

bool IsMark(char c) { return c == '.' || c == ',' || c == ';'; }

}  // namespace

// ---- section text ----

void SectionText::Add(std::string_view piece) {
  // An empty piece must leave added_ as it is, because Mark uses it to tell whether anything
  // followed the last mark.
  if (piece.empty()) return;
  if (!text_.empty()) text_ += ' ';
  text_ += piece;
  added_ = true;
}

// Ends the pieces added since the last mark. If there were none, the new mark replaces the old
// one, so callers needn't test for missing parts: "1850" marked ';', then an empty note, then '.'
// gives "1850." and not "1850;.". Text that is still empty gets no mark.
void SectionText::Mark(char mark) {
  if (added_) {
    text_ += mark;
  } else if (!text_.empty() && IsMark(text_.back())) {
    text_.back() = mark;
  }
  added_ = false;
}

// ---- lines and pages ----

int IndividualSheet::Margin() const { return p_.settings.geometry().normalMargin; }
int IndividualSheet::Width() const {
  const PrinterGeometry& g = p_.settings.geometry();
  return g.normalWidth - g.normalMargin;
}

std::string IndividualSheet::Name(int number, int width) {
  const NameOptions& o = p_.names();
  return NameWithNumber(ChartName(p_.source, number), width, o.capitalsOnPrinter, o.surnameFirst,
                        o.idNumbersSuppressed, number);
}

std::string IndividualSheet::Date(const StoredDate& date) {
  return FormatDate(date, DateMode::kFull, p_.dates, p_.source.TextDates());
}

std::string IndividualSheet::NoteText(uint16_t line) {
  // An empty line gives an empty string, not empty brackets, so Add drops it.
  const std::string text = p_.source.Line(line);
  return text.empty() ? std::string() : "[NOTE: " + text + "]";
}

// Doesn't touch lines_; Heading and NewPage count this line themselves by setting lines_ to 2.
void IndividualSheet::Rule() {
  p_.channel.Blanks(Margin());
  p_.channel.WriteLine(Repeat('=', Width()));
}

void IndividualSheet::Line(const std::string& text) {
  if (!text.empty()) p_.channel.Blanks(Margin());
  p_.channel.WriteLine(text);
  PageCheck();
}

// Called after a line is written. Page 1 turns three lines earlier than the others to leave room
// for the researcher block at its foot: with 60 lines per page it turns when lines_ was 57, later
// pages when it was 60.
void IndividualSheet::PageCheck() {
  const int before = lines_;
  if (page_ == 1 ? before + 4 > linesPerPage_ : before + 1 > linesPerPage_) NewPage();
  ++lines_;
}

void IndividualSheet::NewPage() {
  OutputChannel& out = p_.channel;
  // The researcher block belongs to page 1 alone. It is printed here when that page fills, or at
  // the end of Print if the sheet never left page 1, so it appears once.
  if (page_ == 1) {
    out.WriteLine();
    Rule();
    p_.researcher.Print(out, p_.settings.geometry().normalWidth, Margin());
  }
  ++page_;
  out.Write(std::string(1, kFormFeed));
  out.WriteLine(heading_ + " -p" + std::to_string(page_) + "-");
  Rule();
  // The repeated heading and the rule are the two lines already used.
  lines_ = 2;
}

// Turns the page early when fewer than the given lines are left, so that a title isn't parted from
// the text under it.
void IndividualSheet::PageBreakFor(int lines) {
  if (lines_ + lines > linesPerPage_) NewPage();
}

// Wraps text at blanks; the label goes on the first line and kIndent on the others. Empty text
// still prints the label, which Print relies on for an unknown father or mother.
void IndividualSheet::Section(std::string_view label, const std::string& text) {
  // At least 1, or a narrow page would let the loop cut off nothing and run forever.
  const size_t width = static_cast<size_t>(std::max(Width() - kLabelWidth, 1));
  std::string rest = text;
  bool first = true;
  // Every line takes at least one character, so the loop ends.
  do {
    std::string part;
    if (rest.size() <= width) {
      part = rest;
      rest.clear();
    } else {
      // A blank exactly at width will do, since it is dropped. With width 10, "ABCDE FGHIJ KL"
      // breaks at position 5 into "ABCDE" and "FGHIJ KL".
      const size_t blank = rest.rfind(' ', width);
      // With no blank to break at, the word is cut at the full width. A blank at 0 counts as none,
      // as it would give an empty line.
      if (blank == std::string::npos || blank == 0) {
        part = rest.substr(0, width);
        rest.erase(0, width);
      } else {
        part = rest.substr(0, blank);
        rest.erase(0, blank + 1);
      }
    }
    // A comma left alone on a continuation line is dropped; continue still tests the loop
    // condition, so the loop ends if nothing remains.
    if (part == "," && !first) continue;
    Line(std::string(first ? label : std::string_view(kIndent)) + part);
    first = false;
  } while (!rest.empty());
}

// ---- the sheet ----

void IndividualSheet::Heading(const PersonRecord& r) {
  OutputChannel& out = p_.channel;
  const Options& options = p_.settings.options();
  out.ResetPrinter();
  linesPerPage_ = options.linesPerPage6;
  if (options.eightLinesPerInch) {
    out.WriteControl(5);
    linesPerPage_ = options.linesPerPage8;
  }
  const int width = Width();
  const std::string name = UpperCase(
      DisplayName(r.name, std::clamp(width - 49, 1, 60), p_.names().capitalsOnPrinter,
                  p_.names().surnameFirst));
  // Half of the spare width goes before the title: width 79 and a 20-letter name give (79 - 49 -
  // 20) / 2 = 5 blanks. The date isn't stored in heading_, because NewPage adds a page number to
  // it instead.
  heading_ = (std::string(Margin(), ' ') + "THE KINSCRIBE " +
              std::string(std::max((width - 49 - static_cast<int>(name.size())) / 2, 0), ' ') +
              "INDIVIDUAL SHEET FOR " + name)
                 .substr(0, kMaxHeading);
  const std::string date = ChartDate(p_.dates.today);
  // Pushes the date to the right edge; heading_ already includes the margin. If there is no room
  // left, the date follows the heading directly.
  const int room = p_.settings.geometry().normalWidth - static_cast<int>(heading_.size()) -
                   static_cast<int>(date.size());
  out.WriteLine(heading_ + std::string(std::max(room, 0), ' ') + date);
  Rule();
  page_ = 1;
  lines_ = 2;
}

void IndividualSheet::Print(int person) {
  PersonRecord r;
  // Leaves before anything is written, so a record that can't be read or has a nonzero status
  // prints no heading and ends no report job.
  if (!p_.source.Read(person, r) || r.status != 0) return;
  Heading(r);
  Section("  FULL NAME: ", Name(person, 60));

  SectionText born;
  born.Add(Date(r.birthDate));
  born.Add(p_.source.Place(r.birthState, r.birthCounty, r.birthPlace));
  born.Mark('.');
  Section("       BORN: ", born.text());

  if (const auto chr = records_.ChristeningOf(person, r)) {
    SectionText t;
    t.Add(Date(chr->date));
    t.Add(p_.source.Place(chr->state, chr->county, chr->place));
    t.Mark(';');
    t.Add(NoteText(chr->note));
    t.Mark('.');
    Section(" CHRISTENED: ", t.text());
  }
  Spouses(person, r);

  const std::string death = Date(r.deathDate);
  SectionText died;
  died.Add(death);
  died.Add(p_.source.Place(r.deathState, r.deathCounty, r.deathPlace));
  died.Mark('.');
  // The death date may be a text such as "Living"; the place is then labelled as a location, in
  // whatever case the word was typed.
  Section(UpperCase(death).find("LIVING") != std::string::npos ? "   LOCATION: " : "       DIED: ",
          died.text());

  Burial(person, r);
  Will(person, r);
  Immigration(person, r);
  if (const std::string occupation = p_.source.Line(r.occupation); !occupation.empty()) {
    Section(" OCCUPATION: ", occupation);
  }
  Section("     FATHER: ", r.father != 0 ? Name(r.father, 60) : "");
  Section("     MOTHER: ", r.mother != 0 ? Name(r.mother, 60) : "");
  Parents(person);
  Ordinances(r);
  if (const std::string note = p_.source.Line(r.note); !note.empty()) {
    Section("       NOTE: ", note);
  }
  Children(person);
  HistoryNotes(person);
  Sources(r);
  Rule();
  if (page_ == 1) {
    p_.researcher.Print(p_.channel, p_.settings.geometry().normalWidth, Margin());
  }
  EndReportJob(p_.channel);
}

// Lists spouses from three places in turn: the marriage records, the spouse named in the person's
// own record, and persons who name this one as spouse. partners keeps someone with a printed
// marriage from being listed again by the later two.
void IndividualSheet::Spouses(int person, const PersonRecord& r) {
  std::vector<ChartMarriage> marriages = p_.source.MarriagesOf(person);
  if (marriages.size() > kMaxSheetMarriages) marriages.resize(kMaxSheetMarriages);
  std::set<int> partners;
  bool first = true;
  auto entry = [&](const std::string& text) {
    Section(first ? "    SPOUSES: " : kIndent, text);
    first = false;
  };
  for (const ChartMarriage& m : marriages) {
    partners.insert(m.spouse);
    SectionText t;
    t.Add(m.marriage.Divorce() ? "Divorced" : "Married");
    t.Add(Name(m.spouse, 60));
    const std::string date = Date(m.marriage.date);
    const std::string second = Date(m.marriage.secondDate);
    t.Add(date);
    // The second date is put in parentheses only when it follows a first one; alone it stands
    // bare.
    t.Add(second.empty() ? second : (date.empty() ? second : "(" + second + ")"));
    t.Add(p_.source.Place(m.marriage.state, m.marriage.county, m.marriage.place));
    t.Add(NoteText(m.marriage.remark));
    t.Mark('.');
    entry(t.text());
  }
  if (r.spouse != 0 && !partners.contains(r.spouse)) {
    entry(Name(r.spouse, 60) + " is named as Spouse.");
  }
  for (const int other : records_.NamingAsSpouse(person)) {
    if (other == r.spouse || partners.contains(other)) continue;
    entry("Listed as Spouse by " + Name(other, 60) + ".");
  }
  // Nothing was printed above, so the label is shown with no text.
  if (first) Section("    SPOUSES: ", "");
}

void IndividualSheet::Burial(int person, const PersonRecord& r) {
  const auto burial = records_.BurialOf(person, r);
  if (!burial) return;
  const CemeteryRecord& c = burial->cemetery;
  SectionText t;
  t.Add(CemeteryNameFull(c.name));
  // If neither place nor note follows, the last Mark turns this comma into the full stop.
  t.Mark(',');
  t.Add(p_.source.Place(c.state, c.county, c.place));
  t.Add(NoteText(c.note));
  t.Mark('.');
  Section("     BURIED: ", t.text());

  const BurialRecord& b = burial->burial;
  SectionText stone;
  const NameOptions& o = p_.names();
  const std::string name = DisplayName(b.name, 60, o.capitalsOnPrinter, o.surnameFirst);
  // This text is what DisplayName gives for a name treated as missing here, so it is left off the
  // stone.
  if (name != "??? ???") stone.Add(name);
  if (const std::string born = Date(b.birth); !born.empty()) {
    stone.Add("Born: " + born);
    stone.Mark(';');
  }
  if (const std::string died = Date(b.death); !died.empty()) {
    stone.Add("Died: " + died);
    stone.Mark(';');
  }
  if (const std::string text = p_.source.Line(b.inscription); !text.empty()) {
    stone.Add("Inscription: " + text);
    stone.Mark(';');
  }
  stone.Add(NoteText(b.note));
  stone.Mark('.');
  // Unlike the birth section, the tombstone is left out altogether when nothing is recorded on it.
  if (!stone.text().empty()) Section("  TOMBSTONE: ", stone.text());
}

void IndividualSheet::Will(int person, const PersonRecord& r) {
  const auto will = records_.WillOf(person, r);
  if (!will) return;
  static const char* const kLabels[] = {"WILL/ESTATE: ", "       WILL: ", "     ESTATE: "};
  SectionText t;
  const std::string first = Date(will->date);
  const std::string second = Date(will->probate);
  t.Add(first);
  t.Add(second.empty() || first.empty() ? second : "(" + second + ")");
  t.Add(p_.source.Place(will->state, will->county, will->place));
  t.Mark(';');
  t.Add(NoteText(will->note));
  t.Mark('.');
  // A kind above kEstate falls back to the combined label, which keeps the index inside the table.
  Section(kLabels[will->kind <= kEstate ? will->kind : 0], t.text());
}

void IndividualSheet::Immigration(int person, const PersonRecord& r) {
  const auto imm = records_.ImmigrationOf(person, r);
  if (!imm) return;
  SectionText t;
  t.Add(Date(imm->date));
  if (const std::string to = p_.source.Place(imm->state, imm->county, imm->place); !to.empty()) {
    t.Add("to " + to);
  }
  // The origin is looked up with "X" in place of a state and the country number in place of the
  // county.
  if (const std::string from = p_.source.Place("X", imm->originCountry, imm->originPlace);
      !from.empty()) {
    t.Add("from " + from);
  }
  t.Mark(';');
  t.Add(NoteText(imm->note));
  t.Mark('.');
  Section("IMMIGRATION: ", t.text());
}

void IndividualSheet::Parents(int person) {
  bool first = true;
  for (const ParentRecord& record : records_.ParentRecordsOf(person)) {
    SectionText t;
    t.Add("Also listed as parents are:");
    if (record.father != 0) t.Add(Name(record.father, 60));
    if (record.father != 0 && record.mother != 0) t.Add("and");
    if (record.mother != 0) t.Add(Name(record.mother, 60));
    t.Add(NoteText(record.note));
    t.Mark('.');
    Section(first ? "    PARENTS: " : kIndent, t.text());
    first = false;
  }
}

void IndividualSheet::Ordinances(const PersonRecord& r) {
  const auto record = records_.OrdinancesOf(r);
  if (!record) return;
  static const char* const kLabels[] = {" ORDINANCES: Seal to Parent: ", "Baptism: ",
                                        "Endowment: ", "Seal to Spouse: "};
  for (int i = 0; i < kOrdinances; ++i) {
    const Ordinance& o = record->ordinances[i];
    // These lines go straight to the channel, not through Line, so no page turn can fall between
    // them; lines_ is still raised for the next PageCheck. The first label carries its own 13
    // columns, so only the later ones are indented.
    p_.channel.Blanks(Margin() + (i == 0 ? 0 : kLabelWidth));
    p_.channel.WriteLine(std::string(kLabels[i]) + Date(o.date) + " " + o.code);
    ++lines_;
  }
}

void IndividualSheet::Children(int person) {
  ChildItem item;
  bool found = p_.source.FirstChild(person, item);
  // Each step looks up the entry after the last item. The limit of 500 also ends the walk if the
  // index should lead back on itself. A person without children gets no label at all.
  for (int n = 0; found && n < kMaxSheetChildren; ++n) {
    Section(n == 0 ? "   CHILDREN: " : kIndent, Name(item.child, 60));
    ChildItem next;
    found = p_.source.NextChild(item, next);
    item = next;
  }
}

void IndividualSheet::HistoryNotes(int person) {
  const auto notes = records_.HistoryNotes(person);
  if (!notes) return;
  // Keeps the blank line and the title together with the first two lines of notes.
  PageBreakFor(4);
  Line("");
  const std::string title = "-- HISTORY NOTES ";
  Line(title + Repeat('-', Width() - static_cast<int>(title.size())));
  // Notes are cut at 80 characters, not wrapped as Section would do, so one stored line stays one
  // printed line.
  for (const std::string& line : *notes) Line(line.substr(0, 80));
}

void IndividualSheet::Sources(const PersonRecord& r) {
  const std::vector<Citation> citations = records_.SourcesOf(r);
  if (citations.empty()) return;
  PageBreakFor(4);
  Line("");
  const std::string title = "-- SOURCES ";
  Line(title + Repeat('-', Width() - static_cast<int>(title.size())));
  // Citations also go through Line unwrapped, so each takes one counted line whatever its length.
  for (const Citation& c : citations) Line(std::string(SourceTypeName(c.type)) + c.text);
}

}  // namespace kscrib
