/*
 * Turns one person's record into a sentence-like paragraph and prints it wrapped to the page.
 * Print leads through the code: Build reads the record and collects clauses in a NarrativeText,
 * Print closes the text with a full stop, and Wrap cuts it into lines for the output channel. The
 * punctuation helpers look at the last character, so each step depends on how the one before it
 * ended. The emphasis marks travel inside the text as characters and become printer controls only
 * in Wrap.
 */
#include "kscrib/reports/narrative.h"

#include <algorithm>

#include "kscrib/dates/format_date.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

bool IsStop(char c) { return c == ',' || c == ':' || c == ';'; }

std::string Emphasised(const std::string& name) {
  return std::string(1, kEmphasisOn) + name + std::string(1, kEmphasisOff);
}

// Columns a number needs beyond the five-column field: 99999 gives 0, 123456 gives 1. Wrap takes
// them off the line width and adds them to the indent of the later lines.
int ExtraDigits(int32_t number) { return number <= 99999 ? 0 : number <= 999999 ? 1 : 2; }

}  // namespace

void NarrativeText::AddPlain(std::string_view piece) {
  // A piece that does not fit is cut and the rest dropped without notice. The min keeps the
  // unsigned subtraction from wrapping.
  const size_t room = kNarrativeBuffer - std::min(text_.size(), kNarrativeBuffer);
  text_.append(piece.substr(0, room));
}

void NarrativeText::AddWithSpace(std::string_view piece) {
  if (piece.empty()) return;
  AddPlain(" ");
  AddPlain(piece);
}

void NarrativeText::Comma() {
  if (!IsStop(Last())) AddPlain(",");
}

void NarrativeText::Semicolon() {
  if (IsStop(Last())) text_.back() = ';';
  else AddPlain(";");
}

void NarrativeText::CloseParenthesis() {
  if (Last() == '(') {
    text_.resize(text_.size() >= 2 ? text_.size() - 2 : 0);
  } else {
    AddPlain(")");
  }
}

void NarrativeText::Clause(std::string_view piece) {
  AddWithSpace(piece);
  // Runs for an empty piece too: "born 1850," with no place becomes "born 1850;".
  Semicolon();
}

void NarrativeText::DropLast() {
  if (!text_.empty()) text_.pop_back();
}

std::string NarrativeParagraph::Name(int number, int width) {
  const NameOptions& o = p_.names();
  return NameWithNumber(ChartName(p_.source, number), width, o.capitalsOnPrinter, o.surnameFirst,
                        o.idNumbersSuppressed, number);
}

std::string NarrativeParagraph::Date(const StoredDate& date) {
  return FormatDate(date, DateMode::kFull, p_.dates, p_.source.TextDates());
}

std::string NarrativeParagraph::Build(int person, NarrativeMode mode) {
  ReportSource& src = p_.source;
  NarrativeText t;
  PersonRecord r;
  // An unreadable record, or one with a non-zero status, yields the name alone in every mode.
  if (!src.Read(person, r) || r.status != 0) {
    t.AddWithSpace(Emphasised(Name(person, 70)));
    return t.Take();
  }
  t.AddWithSpace(Emphasised(Name(person, 70)));
  t.AddWithSpace("born");
  const std::string birth = Date(r.birthDate);
  t.AddWithSpace(birth.empty() ? "____" : birth);
  t.Comma();
  // The brief form keeps only the name, the birth date and the death text; it returns before the
  // burial and all later clauses.
  const bool brief = p_.settings.run().indexFeature;
  if (!brief) {
    t.Clause(src.Place(r.birthState, r.birthCounty, r.birthPlace));
    if (const auto chr = src.Events().Christening(person, r)) {
      t.AddWithSpace("chr'd");
      t.AddWithSpace(Date(chr->date));
      t.Comma();
      t.Clause(chr->place);
    }
    if (mode != NarrativeMode::kContinued) {
      for (const ChartMarriage& m : src.MarriagesOf(person)) {
        if (m.spouse == previousFather) continue;
        t.AddWithSpace(m.marriage.Divorce() ? "Divorced (" : "Married (");
        t.AddPlain(Date(m.marriage.KeyDate()));
        const std::string place = src.Place(m.marriage.state, m.marriage.county, m.marriage.place);
        // Without a date the place follows the parenthesis directly. With neither,
        // CloseParenthesis takes the parenthesis away and "Married" is followed by the spouse's
        // name.
        if (t.Last() == '(') t.AddPlain(place);
        else t.AddWithSpace(place);
        t.CloseParenthesis();
        t.AddWithSpace(Name(m.spouse, 60) + ";");
      }
    }
  }
  // A death without a date reads "died" alone, so that no blank stands before the stop.
  const std::string deathDate = Date(r.deathDate);
  std::string death = deathDate;
  const bool deathPlace = !r.deathState.empty() || r.deathCounty != 0 || r.deathPlace != 0;
  // A date text containing LIVING, in capitals or not, stands as it is, without "died". With
  // neither date nor place, death stays empty and nothing is added.
  if ((!death.empty() || deathPlace) && UpperCase(death).find("LIVING") == std::string::npos) {
    death = death.empty() ? "died" : "died " + death;
  }
  t.AddWithSpace(death);
  if (brief) return t.Take();
  if (!deathDate.empty()) t.Comma();
  t.Clause(src.Place(r.deathState, r.deathCounty, r.deathPlace));
  if (const auto cemetery = src.Events().BurialCemetery(person, r)) {
    t.Clause("buried " + CemeteryNameFull(*cemetery));
  }
  const std::string occupation = src.Line(r.occupation);
  if (!occupation.empty()) t.Clause("occ. " + occupation);
  if (mode != NarrativeMode::kNumbered && (src.IsRecord(r.father) || src.IsRecord(r.mother))) {
    // Without a father in use the mother takes over the words "child of", and the child number is
    // not printed.
    const bool father = src.InUse(r.father);
    if (father) {
      std::string child = "child ";
      if (r.childNumber != kChildNumberNotGiven) child += "#" + std::to_string(r.childNumber) + " ";
      t.AddWithSpace(child + "of");
      t.AddWithSpace(Name(r.father, 60));
    }
    if (src.InUse(r.mother)) {
      t.AddWithSpace(father ? "and" : "child of");
      t.AddWithSpace(Name(r.mother, 60));
    }
  }
  t.Semicolon();
  const std::string note = src.Line(r.note);
  if (!note.empty()) t.AddWithSpace("[Note: " + note + "]");
  return t.Take();
}

int NarrativeParagraph::Print(int person, int32_t number, NarrativeMode mode) {
  std::string text = Build(person, mode);
  // A stop left by the last clause is replaced, so the text never ends in ";.". After a note it
  // ends in "]" and the full stop is appended.
  if (!text.empty() && IsStop(text.back())) text.back() = '.';
  else text += '.';
  return Wrap(std::move(text), number, mode);
}

int NarrativeParagraph::Wrap(std::string text, int32_t number, NarrativeMode mode) {
  OutputChannel& out = p_.channel;
  const PrinterGeometry& g = p_.settings.geometry();
  const int margin = g.normalMargin;
  const int extra = mode == NarrativeMode::kNumbered ? ExtraDigits(number) : 0;
  int width = g.normalWidth - margin;
  // This indent applies to every line and so comes off the width here. The plain indent of 5
  // concerns later lines only and comes off in the loop.
  if (mode == NarrativeMode::kNumbered) width -= extra + 6;
  if (mode == NarrativeMode::kContinued) width -= 9;
  const size_t n = text.size();
  size_t pos = 0;
  int lines = 0;
  for (bool first = true;; first = false) {
    while (pos < n && text[pos] == ' ') ++pos;
    if (pos >= n) break;
    int take = width;
    if (first) take += 2;  // the two emphasis marks of the name
    else if (mode == NarrativeMode::kPlain) take -= 5;
    // The max keeps a negative width from becoming a huge unsigned offset.
    size_t end = pos + static_cast<size_t>(std::max(take, 0));
    if (end < n && text[end] != ' ') {
      // Back to the last blank or stop of this line; a word wider than the line ends the
      // paragraph there.
      size_t k = end;
      while (k > pos && text[k - 1] != ' ' && !IsStop(text[k - 1])) --k;
      if (k == pos) break;
      // A blank at the break is left off the line, while a stop stays on it.
      end = text[k - 1] == ' ' ? k - 1 : k;
    }
    end = std::min(end, n);
    size_t last = end;
    while (last > pos && text[last - 1] == ' ') --last;
    if (last == pos) break;
    if (first) {
      if (mode == NarrativeMode::kNumbered) {
        out.Blanks(margin);
        const std::string digits = std::to_string(number);
        out.Blanks(5 - static_cast<int>(digits.size()));
        out.Write(digits + " ");
      } else if (mode == NarrativeMode::kPlain) {
        out.Blanks(margin);
      }
    } else {
      out.Blanks(margin + (mode == NarrativeMode::kNumbered ? 6 + extra
                           : mode == NarrativeMode::kPlain  ? 5
                                                            : 9));
    }
    std::string line;
    for (size_t i = pos; i < last; ++i) {
      const char c = text[i];
      // Pending text goes out before the control, so the printer switches exactly where the mark
      // stood. Other characters below 32 are dropped; the cast keeps bytes above 127, which can be
      // negative as char.
      if (c == kEmphasisOn || c == kEmphasisOff) {
        out.Write(line);
        line.clear();
        out.WriteControl(c == kEmphasisOn ? 6 : 7);
      } else if (static_cast<uint8_t>(c) >= 32) {
        line += c;
      }
    }
    out.WriteLine(line);
    ++lines;
    pos = end;
  }
  return lines;
}

}  // namespace kscrib
