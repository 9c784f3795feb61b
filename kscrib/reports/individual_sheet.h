// The individual sheet: everything recorded about one person as a labelled listing (name,
// birth, christening, spouses, death, burial and tombstone, will or estate, immigration,
// occupation, parents and other parents, ordinances, note, children, history notes and
// sources), one print job a sheet. Printed from the alternate display opened by Shift-F7.
#pragma once

#include <string>
#include <string_view>

#include "kscrib/reports/report_parts.h"
#include "kscrib/reports/sheet_records.h"

namespace kscrib {

// A section's text built from pieces: each piece follows a blank; a mark (".", ",", ";")
// is added after a group of pieces only when something was added since the last mark, and
// replaces a trailing mark otherwise.
class SectionText {
 public:
  void Add(std::string_view piece);
  void Mark(char mark);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool added_ = false;
};

class IndividualSheet {
 public:
  IndividualSheet(const ChartParts& parts, SheetRecords& records)
      : p_(parts), records_(records) {}

  // Prints the sheet of person (a person in use) and ends the job.
  void Print(int person);

 private:
  void Heading(const PersonRecord& r);
  // The text cut into lines after the label (13 blanks on the following lines).
  void Section(std::string_view label, const std::string& text);
  void Line(const std::string& text);
  void PageCheck();
  void NewPage();
  void Rule();
  void PageBreakFor(int lines);

  void Spouses(int person, const PersonRecord& r);
  void Burial(int person, const PersonRecord& r);
  void Will(int person, const PersonRecord& r);
  void Immigration(int person, const PersonRecord& r);
  void Parents(int person);
  void Ordinances(const PersonRecord& r);
  void Children(int person);
  void HistoryNotes(int person);
  void Sources(const PersonRecord& r);

  std::string Name(int number, int width);
  std::string Date(const StoredDate& date);
  std::string NoteText(uint16_t line);
  int Margin() const;
  int Width() const;  // the printable width

  ChartParts p_;
  SheetRecords& records_;
  std::string heading_;
  int page_ = 1;
  int lines_ = 0;
  int linesPerPage_ = 60;
};

}  // namespace kscrib
