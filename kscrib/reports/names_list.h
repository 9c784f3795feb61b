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

class NamesList {
 public:
  // strip is the names-list strip, rowCounter the screen row of the next list line; both are
  // kept for the whole run.
  NamesList(ReportParts& parts, NamesListBrowse& browse, ScreenBuffer& strip, int& rowCounter)
      : p_(parts), browse_(browse), strip_(strip), row_(rowCounter) {}

  // Runs the menu until a leave key; the code (60 for the screen, 85 to print as well)
  // becomes the no-op code and the screen and window are put back.
  void Run(uint8_t& key);

  // The parts of the menu, for tests: one person added, and the four scans.
  void ListPerson(int number);
  void ScanByNumber(int start);
  void ScanByName(const std::string& surname, const std::string& given);
  void ScanList(SearchList& list, int start);
  // Starts a use as Run does, without the menu; the printing flag.
  void Begin(bool printing);
  // Ends a use as a leave key at the menu does.
  void End();

  // The 80-column line of a person in use.
  std::string ListLine(int number, const PersonRecord& r);

 private:
  void Menu(uint8_t& key);
  void ScanMenu(uint8_t& key);
  void ScanByNameDialogue(uint8_t& key);
  void ScanListDialogue(SearchList& list, int order, uint8_t& key);
  int StartingPerson(uint8_t& key);

  void WriteListLine(const std::string& line);
  bool ScreenRuleTest();
  void RuleStep();
  void Status();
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

  ReportParts& p_;
  NamesListBrowse& browse_;
  ScreenBuffer& strip_;
  int& row_;
  bool printing_ = false;
  bool started_ = false;  // the first page heading has been printed
  bool stop_ = false;
  int sincePause_ = 0;    // 22 asks for a rule line
  int page_ = 1;          // 2 while page 1 is being filled
  int lines_ = 0;
  int keptOrder_ = 0;
};

}  // namespace kscrib
