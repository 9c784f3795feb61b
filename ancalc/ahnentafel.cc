/*
 * Answers questions about ancestor numbers, where a father is 2n and a mother 2n + 1: the
 * generation of a number, the relation of an ancestor to a descendant, and the place on the
 * charts. Generations come from the bit width, descent from right shifts, chart places from groups
 * of four bits. AncestorRelation relies on IsAncestorOf having accepted the pair first. No state
 * is kept, and drawing is left to the caller.
 */
#include "ancalc/ahnentafel.h"

#include <bit>

#include "ancalc/text.h"

namespace ancalc {

namespace {

// The words start with a blank, as NumText's result does, because callers join them straight after
// "the". The "th" ending suits 4 to 20.
std::string GenerationOrdinal(int g) {
  switch (g) {
    case 1: return " first";
    case 2: return " second";
    case 3: return " third";
    default: return NumText(g) + "th";
  }
}

int Digits(int64_t n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

int Generation(int64_t n) {
  // The bit width is the generation: 12 is 1100 in binary, four bits, so generation 4.
  return n < 1 ? 0 : static_cast<int>(std::bit_width(static_cast<uint64_t>(n)));
}

std::string GenerationLine(int g) {
  if (g == 1) return "Generation No.  1 includes only No. 1";
  std::string number = std::to_string(g);
  if (number.size() < 2) number = " " + number;
  // Needs g of at least 1, as a negative shift is undefined. For g = 14 the range is 8192 to
  // 16383.
  const int64_t first = int64_t{1} << (g - 1);
  return "Generation No. " + number + " includes Nos. " + std::to_string(first) + " - " +
         std::to_string(2 * first - 1);
}

bool IsAncestorOf(int64_t ancestor, int64_t descendant) {
  if (ancestor <= descendant || descendant < 1) return false;
  if (descendant == 1) return true;
  // Each shift goes from parent to child: 12 >> 2 is 3. Thirteen steps bring 16383 down to 1.
  for (int k = 1; k <= 13; ++k) {
    if ((ancestor >> k) == descendant) return true;
  }
  return false;
}

std::string NotDescendedText(int64_t ancestor, int64_t descendant) {
  return "No." + NumText(descendant) + " is not descended from" + NumText(ancestor) + ".";
}

std::vector<std::string> AncestorRelation(int64_t ancestor, int64_t descendant) {
  const int gD = Generation(descendant);
  const int gA = Generation(ancestor);
  // Must be at least 1, or the shift by k - 1 below is undefined; a true IsAncestorOf ensures
  // that.
  const int k = gA - gD;
  const std::string parent = ancestor % 2 == 0 ? "father" : "mother";
  const std::string his = descendant == 1 ? "his/her " : descendant % 2 == 0 ? "his " : "her ";

  // The words before "great grand", and the whole relation word.
  std::string degree;
  std::string relation;
  switch (k) {
    case 1: relation = parent; break;
    case 2: relation = "grand" + parent; break;
    case 3: relation = "great grand" + parent; break;
    case 4: degree = "2nd "; break;
    case 5: degree = "3rd "; break;
    default: degree = NumText(k - 2) + "th "; break;
  }
  if (k >= 4) relation = degree + "great grand" + parent;
  // From k = 6 on, degree already starts with NumText's blank, so none is added here.
  const std::string possessive = k <= 5 ? "'s " : "'s";

  // The first half of the descendant's ancestors in that generation come through the father.
  const int64_t z = (descendant << k) + (int64_t{1} << (k - 1));
  // For 44 and 2, k is 4 and z is 32 + 8 = 40; 44 is not below it, so the side is the mother's.
  const std::string side = z > ancestor ? "father's" : "mother's";

  std::vector<std::string> lines = {
      "No." + NumText(descendant) + " is from the" + GenerationOrdinal(gD) + " generation",
      "No." + NumText(ancestor) + " is from the" + GenerationOrdinal(gA) + " generation",
  };
  const std::string head = "No." + NumText(ancestor) + " is No." + NumText(descendant) + possessive;
  // 16383 and 511 have eight digits together and are split; 88 and 11 have four and are not.
  if (k >= 3 && Digits(ancestor) + Digits(descendant) > 6) {
    // Too long for one line: the relation is split before "great grand".
    lines.push_back(head + degree);
    lines.push_back("great grand" + parent + " on " + his + side + " side");
  } else {
    lines.push_back(head + relation);
    if (k >= 2) lines.push_back("on " + his + side + " side");
  }
  return lines;
}

ChartPlace ChartPosition(int64_t n) {
  ChartPlace place;
  if (n < 16) {
    place.position = n;
    return place;
  }
  // Strip low bits until X starts a chart: 16^m <= X < 2 x 16^m.
  int64_t x = n;
  std::vector<int> stripped;
  int m = 0;
  for (;;) {
    // The loop ends at generation 4m + 1, so at most three bits are stripped: 255 goes through 127
    // and 63 to 31.
    m = (Generation(x) - 1) / 4;
    if (m >= 1 && (x >> (4 * m)) == 1) break;
    stripped.push_back(static_cast<int>(x & 1));
    x >>= 1;
  }
  int64_t before = 0;  // charts that start with a person of an earlier generation
  for (int i = 0; i < m; ++i) before += int64_t{1} << (4 * i);
  place.chart = 1 + before + (x - (int64_t{1} << (4 * m)));
  place.position = 1;
  // The bits were stored lowest first, so they are replayed in reverse: 255 gives positions 3, 7,
  // 15.
  for (auto it = stripped.rbegin(); it != stripped.rend(); ++it) {
    place.position = 2 * place.position + *it;
  }
  if (stripped.empty()) {
    place.hasSecond = true;
    // Inverts the rule that position p of chart c continues on chart 16(c - 1) + p - 14: chart 33
    // gives chart 2, position 31.
    place.secondChart = 1 + (place.chart - 2) / 16;
    place.secondPosition = 16 + (place.chart - 2) % 16;
  }
  return place;
}

std::vector<std::string> ChartPositionLines(int64_t n) {
  const ChartPlace p = ChartPosition(n);
  std::vector<std::string> lines = {
      "No." + NumText(n) + " is located:",
      "On Chart No." + NumText(p.chart) + " at Postion No." + NumText(p.position),
  };
  if (p.hasSecond) {
    lines.push_back("On Chart No." + NumText(p.secondChart) + " at Postion No." +
                    NumText(p.secondPosition));
  }
  return lines;
}

}  // namespace ancalc
