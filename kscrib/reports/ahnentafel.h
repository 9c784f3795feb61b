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

// The dialogue's side of a chart being made: the status row as it starts, the screen list a
// line at a time with its pause after a screenful, and a key pressed during a print, which
// asks whether to cancel the rest.
class AhnentafelWatch {
 public:
  virtual ~AhnentafelWatch() = default;
  // A chart of person begins (its record is not deleted).
  virtual void Started(int person, const PersonRecord& record) = 0;
  virtual void PrintStarted() = 0;
  virtual void ShowLine(const std::string& text) = 0;
  // A screenful: the key that goes on, 'Y' when the user left the chart.
  virtual Key Pause() = 0;
  // True when the user chose to cancel the rest of the print.
  virtual bool CancelAsked() = 0;
  // The status row is blanked before each chart.
  virtual void ClearStatus() = 0;
};

// The chart without the dialogue: its printed lines to the output channel, and its screen
// lines to the watch when one is set.
class AhnentafelListing {
 public:
  explicit AhnentafelListing(const ChartParts& parts, AhnentafelWatch* watch = nullptr)
      : p_(parts), watch_(watch), paragraph_(parts) {}

  // One chart of person (a person number of the file) in the form of the key code.
  void Chart(int person, Key code);

 protected:
  struct Lists {
    GenerationList current, next;
  };

  void Chart(int person, AhnentafelForm form);

  ChartParts p_;
  AhnentafelWatch* watch_;
  AhnentafelForm form_ = AhnentafelForm::kScreen;
  std::unique_ptr<Lists> lists_;
  NarrativeParagraph paragraph_;

 private:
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

  PageCounter pages_;
  int generation_ = 1;
  int screenLines_ = 1;
  bool goOn_ = false;
  Key key_ = code::kNoOp;
  std::string heading_;
};

// The chart with its dialogue (F5, Shift-F5, Alt-F5): the person asked for, the chart shown
// on the screen as it is made.
class AhnentafelChart : private AhnentafelWatch, public AhnentafelListing {
 public:
  // prepared is the chart's screen image, kept for the whole run: the next chart opens
  // showing the rows of the last one.
  AhnentafelChart(ReportParts& parts, ScreenBuffer& prepared)
      : AhnentafelListing(parts), dialogue_(parts), prepared_(prepared) {
    watch_ = this;
  }

  // Runs the dialogue of the form the key code selects until a leave key; the key becomes
  // the no-op code and the screen and window are put back.
  void Run(Key& key);

 private:
  // AhnentafelWatch
  void Started(int person, const PersonRecord& record) override;
  void PrintStarted() override;
  void ShowLine(const std::string& text) override;
  Key Pause() override;
  bool CancelAsked() override;
  void ClearStatus() override;

  ReportParts& dialogue_;
  ScreenBuffer& prepared_;
};

}  // namespace kscrib
