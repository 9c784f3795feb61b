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

// The dialogue's side of a list being made: the status row, the running count, the screen
// list a line at a time with its pause after a screenful, a key pressed during the list
// (which asks whether to stop it), the totals and the end of a print.
class DescendantWatch {
 public:
  virtual ~DescendantWatch() = default;
  virtual void Begin(bool printing) = 0;
  virtual void Status(const std::string& text) = 0;
  virtual void Counted(int count) = 0;
  // The 80-column screen line of a person.
  virtual void ScreenLine(const std::string& line) = 0;
  // After each line: true when the user left the list at a screenful's pause.
  virtual bool LineDone(bool printing) = 0;
  // True when the user chose to stop the rest of the list.
  virtual bool StopAsked(bool printing) = 0;
  virtual void Totals(int count) = 0;
  virtual void PrintDone() = 0;
};

// The list without the dialogue: its printed lines to the output channel, and its screen
// lines to the watch when one is set.
class DescendantListing {
 public:
  explicit DescendantListing(const ChartParts& parts, DescendantWatch* watch = nullptr)
      : p_(parts), watch_(watch) {}

  // The list of person (a person in use) after its confirmation: the heading, the walk and
  // the totals.
  void List(int person, bool printing);

  int descendants() const { return count_; }

 protected:
  ChartParts p_;
  DescendantWatch* watch_;

 private:
  struct Level {
    int person = 0;
    int otherParent = 0;  // whose children with this level's person are being listed
    std::string key;      // the Person.IXC key by which the person was reached
  };

  void Heading(int person);
  void Descend();
  void Advance();
  void Push(const ChildItem& item);
  void ChildFound();
  void SpouseLine(int other);
  void ChildLine();
  void PersonLine(int number, int level, const std::string& prefix);
  void AfterLine();
  void PageCheck();
  void Totals();
  void RuleLine();
  void ResearcherLine();
  void Markers(int upTo);
  void Status(const std::string& text);
  int Margin() const;

  std::array<Level, kDescentLevels> levels_{};
  int depth_ = 0;
  bool printing_ = false;
  bool active_ = false;  // a printed list is open
  bool stopped_ = false;
  int count_ = 0;
  PageCounter pages_;
  std::string heading_;
};

// The list with its dialogue (F6, Shift-F6): the person asked for and confirmed, the list on
// the screen as it is made.
class DescendantList : private DescendantWatch, public DescendantListing {
 public:
  // prepared is the list's screen as it was last left, kept for the whole run.
  DescendantList(ReportParts& parts, ScreenBuffer& prepared)
      : DescendantListing(parts), dialogue_(parts), prepared_(prepared) {
    watch_ = this;
  }

  // Runs the dialogue until a key other than P at the selection prompt; the code (64 for the
  // screen, 89 to print as well) becomes the no-op code and the screen and window are put
  // back.
  void Run(Key& key);

 private:
  bool Confirm(int person);
  void NextRow();
  // DescendantWatch
  void Begin(bool printing) override;
  void Status(const std::string& text) override;
  void Counted(int count) override;
  void ScreenLine(const std::string& line) override;
  bool LineDone(bool printing) override;
  bool StopAsked(bool printing) override;
  void Totals(int count) override;
  void PrintDone() override;

  ReportParts& dialogue_;
  ScreenBuffer& prepared_;
  bool printing_ = false;
  int row_ = 3;
  int screenLines_ = 4;
};

}  // namespace kscrib
