// The descendant list: every recorded descendant of one person as an indented outline, each
// child under its parent, depth first, with a line for the other parent before the children
// of each couple. F6 lists on the screen; Shift-F6 also prints the list in compressed print.
// The walk follows Person.IXC, so a spouse without children with the person is not shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/reports/page_counter.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib {

inline constexpr int kDescentLevels = 24;
inline constexpr int kPersonLineWidth = 121;

class DescendantList {
 public:
  // prepared is the list's screen as it was last left, kept for the whole run.
  DescendantList(ReportParts& parts, ScreenBuffer& prepared) : p_(parts), prepared_(prepared) {}

  // Runs the dialogue until a key other than P at the selection prompt; the code (64 for the
  // screen, 89 to print as well) becomes the no-op code and the screen and window are put
  // back.
  void Run(Key& key);

  // The list of person (a person in use) after its confirmation: the heading, the walk and
  // the totals.
  void List(int person, bool printing);

  int descendants() const { return count_; }

 private:
  struct Level {
    int person = 0;
    int otherParent = 0;  // whose children with this level's person are being listed
    std::string key;      // the Person.IXC key by which the person was reached
  };

  bool Confirm(int person);
  void Heading(int person);
  void Descend();
  void Advance();
  void Push(const ChildItem& item);
  void ChildFound();
  void SpouseLine(int other);
  void ChildLine();
  void PersonLine(int number, int level, const std::string& prefix);
  void AfterLine();
  void NextRow();
  void PageCheck();
  void CancelCheck();
  void Totals();
  void RuleLine();
  void ResearcherLine();
  void Markers(int upTo);
  void Status(const std::string& text);
  int Margin() const;

  ReportParts& p_;
  ScreenBuffer& prepared_;
  std::array<Level, kDescentLevels> levels_{};
  int depth_ = 0;
  bool printing_ = false;
  bool active_ = false;  // a printed list is open
  bool stopped_ = false;
  int count_ = 0;
  int row_ = 3;
  int screenLines_ = 4;
  PageCounter pages_;
  std::string heading_;
};

}  // namespace kscrib
