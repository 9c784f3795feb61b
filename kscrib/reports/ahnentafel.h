// The ahnentafel chart: the known ancestors of one person, generation by generation, each
// with its ahnentafel number. F5 lists them on the screen; Shift-F5 also prints a numbered
// narrative paragraph per ancestor; Alt-F5 prints the single-surname tafel, following
// fathers only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kscrib/persons/ancestry.h"
#include "kscrib/reports/narrative.h"
#include "kscrib/reports/page_counter.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib {

enum class AhnentafelForm { kScreen, kPrinted, kSingleSurname };

// The form a key code selects: 88 (Shift-F5) printed, 108 (Alt-F5) single surname, else the
// screen chart.
AhnentafelForm AhnentafelFormOf(Key code);

// The screen line of an ancestor, clipped at column 80: the number in 6 columns, "#" and the
// person number, the name in 42 columns and the two dates between vertical lines.
std::string AhnentafelScreenLine(const AncestorEntry& entry, const std::string& nameAndDates);

class AhnentafelChart {
 public:
  // prepared is the chart's screen image, kept for the whole run: the next chart opens
  // showing the rows of the last one.
  AhnentafelChart(ReportParts& parts, ScreenBuffer& prepared);

  // Runs the dialogue of the form the key code selects until a leave key; the key becomes
  // the no-op code and the screen and window are put back.
  void Run(Key& key);

  // One chart of person (a person number of the file) in the form of the key code, without
  // the dialogue.
  void Chart(int person, Key code);

 private:
  struct Lists {
    GenerationList current, next;
  };

  void Chart(int person, AhnentafelForm form);
  bool Printing() const { return form_ != AhnentafelForm::kScreen; }
  void StartChart(int person);
  void PrintHeading(int person);
  void Generation();
  void ScreenEntry(const AncestorEntry& entry);
  void ScreenLine(const std::string& text);
  void PageCheck();
  void CancelCheck(int entryIndex);
  void Banner(const std::string& text, bool numbered);
  void EndLine();

  ReportParts& p_;
  ScreenBuffer& prepared_;
  AhnentafelForm form_ = AhnentafelForm::kScreen;
  std::unique_ptr<Lists> lists_;
  NarrativeParagraph paragraph_;
  PageCounter pages_;
  int generation_ = 1;
  int screenLines_ = 1;
  bool goOn_ = false;
  Key key_ = code::kNoOp;
  std::string heading_;
};

}  // namespace kscrib
