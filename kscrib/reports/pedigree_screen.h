// The pedigree screen (F3): four generations of a person's ancestors (positions 1 to 15) and
// the spouse on one screen, walked up to a father or mother and back again. The picture and
// the walk are kept between uses.
#pragma once

#include <array>
#include <cstdint>

#include "kscrib/persons/ancestor_table.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib {

// What the pedigree screen keeps for the whole run: the prepared screen (the last picture)
// and the history of roots walked.
struct PedigreeScreenState {
  static constexpr int kMaxDepth = 20;
  ScreenBuffer image{};
  std::array<int, kMaxDepth> history{};
  int depth = 0;  // 1: the person typed in
  bool shown = false;
  int Root() const { return depth > 0 ? history[static_cast<size_t>(depth - 1)] : 0; }
};

class PedigreeScreen {
 public:
  static constexpr int kTableSlots = 32;

  PedigreeScreen(ReportParts& parts, PedigreeScreenState& state);

  // Runs until a leave key; the key becomes the no-op code and the screen is put back.
  void Run(Key& key);

  // Draws the picture of root (nothing for a root that is not a person in use).
  void Draw(int root);

 private:
  void Walk(Key scan);
  void Choose(Key& key);
  void DrawPosition(int p, int col, int row);

  ReportParts& p_;
  PedigreeScreenState& state_;
  AncestorTable table_{kTableSlots};
};

}  // namespace kscrib
