// The ancestor display (Alt-A on the person screen): a bracket diagram of the current
// person's ancestors over six generations in the lower part of the person screen, with a
// cursor whose person becomes the person screen's current person as it moves.
//
// Cursor cell of position p in generation g (1 the person .. 7): row 26 - g, column
// c0 + step * (p mod 2^(g-1)), with (c0, step) = (49, 0), (33, 32), (25, 16), (21, 8), (19, 4),
// (18, 2), (17, 1): the tile corner that stands for that ancestor.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/persons/ancestor_table.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib {

// What the display needs of the person screen beneath it.
class AncestorDisplayHost {
 public:
  virtual ~AncestorDisplayHost() = default;
  virtual int CurrentPerson() = 0;
  // Makes person the person screen's current person and draws it (the display keeps its own
  // rows, 18 to 25).
  virtual void ShowPerson(int person) = 0;
};

// The diagram row of generation i (1..6, drawn on row 25 - i) from the table, before its
// trailing blank is dropped; empty when no ancestor of generation i has a parent.
std::string AncestorDiagramRow(const AncestorTable& table, int i);

class AncestorDisplay {
 public:
  static constexpr int kTableSlots = 128;

  AncestorDisplay(ReportParts& parts, AncestorDisplayHost& host);

  // Runs until Esc or Q; the person last under the cursor stays the current person.
  void Run(Key& key);

  int position() const { return position_; }

 private:
  void Prepare();
  void PutMarker();
  void TakeMarker();
  void MoveTo(int p);
  int Generation(int p) const;
  void CursorCell(int p, int& col, int& row) const;
  void DrawName();

  ReportParts& p_;
  AncestorDisplayHost& host_;
  AncestorTable table_{kTableSlots};
  int position_ = 1;
  int savedCol_ = 0, savedRow_ = 0;
  uint8_t savedChar_ = ' ', savedAttr_ = 0;
};

}  // namespace kscrib
