// Ahnentafel reckoning: the generation of a number, the relationship of an ancestor to a
// descendant with its wording, and the place of a number on a set of five-generation charts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ancalc {

// The g with 2^(g-1) <= n <= 2^g - 1 (0 for n < 1).
int Generation(int64_t n);

// "Generation No.  1 includes only No. 1", "Generation No. 14 includes Nos. 8192 - 16383".
std::string GenerationLine(int g);

// True when ancestor is an ancestor of descendant (some k in 1..13 with ancestor / 2^k equal to
// descendant), or when descendant is 1 and ancestor above it.
bool IsAncestorOf(int64_t ancestor, int64_t descendant);

// The lines of the relationship window for an ancestor of a descendant (ancestor 2-16383,
// descendant 1-8191, IsAncestorOf true): 3 lines one generation apart, 4 otherwise.
std::vector<std::string> AncestorRelation(int64_t ancestor, int64_t descendant);

// The text of the descent refusal.
std::string NotDescendedText(int64_t ancestor, int64_t descendant);

struct ChartPlace {
  int64_t chart = 1;
  int64_t position = 1;
  bool hasSecond = false;  // the person also ends an earlier chart
  int64_t secondChart = 0;
  int64_t secondPosition = 0;
  bool operator==(const ChartPlace&) const = default;
};

// Where ancestor n (1 to 16^6 - 1) stands on five-generation charts numbered from chart 1.
ChartPlace ChartPosition(int64_t n);

// The lines of the chart-position window.
std::vector<std::string> ChartPositionLines(int64_t n);

}  // namespace ancalc
