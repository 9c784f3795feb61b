// The family group sheet (Shift-F4) and the extended family report (Alt-F4): one couple with
// their vital data, marriages, parents, other spouses, ordinances, sources and history
// notes, then their children, each with the child's own data and spouse; the extended report
// adds each child's children. A blank two-page sheet can be printed for entry by hand.
//
// The family-forms contents setting chooses what else is printed: 0 history notes and
// sources of the couple after the children, 1 sources in every block, 2 neither.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kscrib/reports/report_parts.h"
#include "kscrib/reports/sheet_records.h"

namespace kscrib {

// The screen lines of the dialogue: a person's marriages (the marriage list of the family
// forms) and children table, each line 80 characters.
class FamilySheetLines {
 public:
  virtual ~FamilySheetLines() = default;
  virtual std::vector<std::string> MarriageLines(int person, int rows) = 0;
  // The heading first, then a line a child.
  virtual std::vector<std::string> ChildrenLines(int person) = 0;
};

enum class FamilyReportKind { kGroupSheet, kExtended };

// The dialogue's side of a sheet being printed: the status row as the print starts, and a key
// pressed during the print, which asks whether to cancel the rest.
class FamilySheetWatch {
 public:
  virtual ~FamilySheetWatch() = default;
  virtual void Printing(FamilyReportKind kind) = 0;
  // Between lines: true when the user chose to cancel the rest of the print.
  virtual bool CancelAsked() = 0;
};

// The sheets without the dialogue: their lines to the output channel; a watch, when one is
// set, is told of the print and asked for a cancel.
class PrintedFamilySheet {
 public:
  PrintedFamilySheet(const ChartParts& parts, SheetRecords& records,
                     FamilySheetWatch* watch = nullptr)
      : p_(parts), records_(records), watch_(watch) {}

  // The printed sheet of a couple (spouse 0: none) and the two blank pages.
  void PrintSheet(int person, int spouse, FamilyReportKind kind);
  void PrintBlank(bool secondPage);

 protected:
  ChartParts p_;
  SheetRecords& records_;
  FamilySheetWatch* watch_;

 private:
  enum class Section { kCouple, kChild, kGrandchild };
  struct Grandchild {
    int child = 0, otherParent = 0, number = 0;
  };

  // Line forms.
  void NameLine(const char* label, int number);
  void DateLine(const std::string& label, const StoredDate& date, const std::string& place);
  void TextDateLine(const std::string& label, const std::string& text, const std::string& place);
  void MarriageList(int person, int leaveOutSpouse);
  void Rule(char ch);
  void Count(int lines = 1) { printed_ += lines; }
  void End() { Count(); }

  // Blocks.
  void PersonBlock(int number, bool spouseBlock, bool sourcesOnly);
  void WillLine(int number, const PersonRecord& r);
  void BurialLine(int number, const PersonRecord& r, const std::string& label);
  void OrdinanceLines(const PersonRecord& r);
  void SourceLines(const PersonRecord& r);
  void Children();
  void ChildEntry(int child, int childNumber, int otherParent, bool last);
  void BlankEntry(int otherParent);
  void GrandchildrenOf(int child, bool lastChild);
  void GrandchildLine(int otherParent, const std::string& mark);
  void HistoryNotes(int number);
  void CancelCheck();

  // Pages.
  void Heading();
  void PageCheck(int reserve = 0);
  void NewPage();
  void ResearcherLine();

  std::string Name(int number, int width);
  std::string Date(const StoredDate& date);
  std::string Prefix() const { return section_ == Section::kCouple ? std::string() : prefix_; }
  bool ChildSection() const { return section_ != Section::kCouple; }
  std::string ChildPrefix() const;
  int LeftMargin() const;
  int PageWidth() const;

  FamilyReportKind kind_ = FamilyReportKind::kGroupSheet;
  int person_ = 0, spouse_ = 0;
  PersonRecord personRecord_, spouseRecord_;
  Section section_ = Section::kCouple;
  int margin_ = 0;
  std::string prefix_;
  int running_ = 1;
  std::optional<MarriageRecord> printedMarriage_;
  int printedSpouse_ = 0;
  int gcParent_ = 0;  // the child whose children are being printed
  bool cancel_ = false;
  int printed_ = 0;
  int page_ = 1;
  int linesPerPage_ = 60;
};

// The sheets with their dialogue (Shift-F4, Alt-F4): the couple chosen by person numbers
// over the marriage lines and the children table, or the blank pages, each printed as chosen.
class FamilyGroupSheet : public PrintedFamilySheet, private FamilySheetWatch {
 public:
  FamilyGroupSheet(ReportParts& parts, SheetRecords& records, FamilySheetLines& lines)
      : PrintedFamilySheet(parts, records), dialogue_(parts), lines_(lines) {
    watch_ = this;
  }

  // The dialogue until a leave key; the code (87 or 107) becomes the no-op code, brief mode
  // is as it was and the screen and window are put back.
  void Run(Key& key);

 private:
  bool ChooseCouple(int& person, int& spouse, Key& key);
  // "#" at col, then the person in the linked-person form: the number, a blank, the name in
  // at most nameWidth characters.
  void ShowLinked(int number, int col, int row, int nameWidth);
  // FamilySheetWatch
  void Printing(FamilyReportKind kind) override;
  bool CancelAsked() override;

  ReportParts& dialogue_;
  FamilySheetLines& lines_;
  FamilyReportKind kind_ = FamilyReportKind::kGroupSheet;
};

}  // namespace kscrib
