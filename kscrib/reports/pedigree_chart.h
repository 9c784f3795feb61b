// The pedigree chart (Shift-F3): five generations of a person's ancestors (positions 1 to 31)
// printed on one page in compressed print, in three column blocks, with the first person's
// spouse and a "+" beside each fifth-generation ancestor whose line goes on; or a blank chart
// with the same frame for hand entry.
//
// Geometry from the compressed width W and margin: column width C = (W - margin - 16) div 3,
// chart margin m = W - 3C - 17; the bar column of block k is m + 5 + (k - 1)(C + 4). Name
// fields are C + 3 wide, detail fields C (block 3 details may reach C + 3), and the chart is
// exactly W columns wide.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/persons/ancestor_table.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib {

struct PedigreeGeometry {
  int width = 0;   // W
  int column = 0;  // C
  int margin = 0;  // m
  static PedigreeGeometry Of(int compressedWidth, int compressedMargin);
  int Bar(int block) const { return margin + 5 + (block - 1) * (column + 4); }
};

// The eight text lines of one position, built for the block it is printed in.
struct PedigreeSlot {
  enum Line { kName, kBorn, kBornPlace, kMarried, kMarriedPlace, kDied, kDiedPlace, kBurial };
  std::array<std::string, 8> lines;
  std::string plus;  // block 3: "+" when the line goes on
};

// The chart without the dialogue: the lines of a chart to the output channel.
class PrintedPedigreeChart {
 public:
  static constexpr int kTableSlots = 64;
  static constexpr int kSpouseSlot = kTableSlots;

  explicit PrintedPedigreeChart(const ChartParts& parts);

  // Prints the chart of person, or the blank chart for person 0.
  void Print(int person);

  // The lines of table position p (1..31, or kSpouseSlot) as block (1..3) prints them.
  PedigreeSlot Fill(int p, int block);
  const AncestorTable& table() const { return table_; }

 protected:
  ChartParts p_;

 private:
  void Heading(int person);
  std::string Opening();  // the start of body line 1
  void Body(const std::string& opening);

  PedigreeGeometry g_;
  AncestorTable table_{kTableSlots};
};

// The chart with its dialogue (Shift-F3): the person number or the blank chart asked for,
// each chart printed as it is chosen.
class PedigreeChart : public PrintedPedigreeChart {
 public:
  explicit PedigreeChart(ReportParts& parts) : PrintedPedigreeChart(parts), dialogue_(parts) {}

  // The dialogue until Q or a leave key; the key becomes the no-op code and the screen and
  // window are put back.
  void Run(Key& key);

 private:
  ReportParts& dialogue_;
};

}  // namespace kscrib
