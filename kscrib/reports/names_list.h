// The names list: a working list of persons built on one screen, one 80-column line a person
// (number, name, birth and death dates, father, mother and spouse numbers), by number or by a
// scan in person-number order, in name order from a typed name, through the given-name
// result list or through the location list. F2 lists on the screen; Shift-F2 also prints a
// plain narrative paragraph of each listed person under a "NAMES LIST" heading.
//
// The screen list lives on between uses in the names-list strip and the row counter.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/family/search_list.h"
#include "kscrib/reports/report_parts.h"
#include "kscrib/storage/record_file.h"

namespace kscrib {

// What the names list reads of the person screen's browsing: the two result lists, the
// name index it walks (the position the browse order by name keeps) and the person shown.
class NamesListBrowse {
 public:
  virtual ~NamesListBrowse() = default;
  virtual SearchList& GivenNames() = 0;
  virtual SearchList& Locations() = 0;
  // Person.IXN.
  virtual KeyIndex& NameIndex() = 0;
  // The person on the person screen; 0 when none is shown.
  virtual int Browsed() = 0;
  // The position of the browse order in the settings follows person.
  virtual void KeepInLine(int person) = 0;
};

inline constexpr int kNamesFirstRow = 4;

// The dialogue's side of a list being made: the screen list a line at a time with its rule
// lines, the status row, the signals, a key pressed during a scan, and the pause after each
// batch.
class NamesListWatch {
 public:
  virtual ~NamesListWatch() = default;
  virtual void Opened(bool printing) = 0;
  virtual void ShowLine(const std::string& line) = 0;
  // A rule line on the screen, unless the last line shown is one.
  virtual void ScreenRule() = 0;
  virtual void ShowStatus(bool printing) = 0;
  // The scan went round from the last person to the first.
  virtual void Wrapped() = 0;
  virtual void Beep() = 0;
  virtual bool KeyPressed() = 0;
  // The pause: its message shown (a key that was waiting dropped: true), then the key that
  // ends it read (true when it leaves the scan).
  virtual bool PauseShown() = 0;
  virtual bool PauseLeft() = 0;
  // The use ends: the screen list is kept in the names-list strip.
  virtual void Closed() = 0;
};

// The list without the dialogue: its printed paragraphs to the output channel and its screen
// lines to the watch when one is set. Without a watch a scan ends at its first pause, as Esc
// there would end it.
class NamesListing {
 public:
  NamesListing(const ChartParts& parts, NamesListBrowse& browse, NamesListWatch* watch = nullptr)
      : p_(parts), browse_(browse), watch_(watch) {}

  // One person added, and the four scans.
  void ListPerson(int number);
  void ScanByNumber(int start);
  void ScanByName(const std::string& surname, const std::string& given);
  void ScanList(SearchList& list, int start);
  // Starts a use as the menu does; the printing flag.
  void Begin(bool printing);
  // Ends a use as a leave key at the menu does.
  void End();

  // The 80-column line of a person in use.
  std::string ListLine(int number, const PersonRecord& r);

 protected:
  ChartParts p_;
  NamesListBrowse& browse_;
  NamesListWatch* watch_;
  bool printing_ = false;

 private:
  void RuleStep();
  void Status();
  bool KeyWaiting();
  // True when the user left the scan.
  bool Pause();
  void WrapSignal();
  // The batches of the number and list scans; next gives the person after the last listed.
  template <typename Next>
  void Batches(int first, Next next);
  // The next person key of Person.IXN after the current item, from the first item again
  // after the last; false when the index holds no person key.
  bool NextPersonKey(int& data, std::string& key);

  void PageHeading();
  void PageCheck();
  void PrintedRule();

  bool started_ = false;  // the first page heading has been printed
  bool stop_ = false;
  int sincePause_ = 0;    // 22 asks for a rule line
  int page_ = 1;          // 2 while page 1 is being filled
  int lines_ = 0;
  int keptOrder_ = 0;
};

// The list with its dialogue (F2, Shift-F2): the menu of adding, clearing and scanning, the
// list on the screen in the names-list strip.
class NamesList : private NamesListWatch, public NamesListing {
 public:
  // strip is the names-list strip, rowCounter the screen row of the next list line; both are
  // kept for the whole run.
  NamesList(ReportParts& parts, NamesListBrowse& browse, ScreenBuffer& strip, int& rowCounter)
      : NamesListing(parts, browse), dialogue_(parts), strip_(strip), row_(rowCounter) {
    watch_ = this;
  }

  // Runs the menu until a leave key; the code (60 for the screen, 85 to print as well)
  // becomes the no-op code and the screen and window are put back.
  void Run(Key& key);

 private:
  void Menu(Key& key);
  void ScanMenu(Key& key);
  void ScanByNameDialogue(Key& key);
  void ScanListDialogue(SearchList& list, int order, Key& key);
  int StartingPerson(Key& key);
  bool ScreenRuleTest();
  // NamesListWatch
  void Opened(bool printing) override;
  void ShowLine(const std::string& line) override;
  void ScreenRule() override;
  void ShowStatus(bool printing) override;
  void Wrapped() override;
  void Beep() override;
  bool KeyPressed() override;
  bool PauseShown() override;
  bool PauseLeft() override;
  void Closed() override;

  ReportParts& dialogue_;
  ScreenBuffer& strip_;
  int& row_;
};

}  // namespace kscrib
