/*
 * Turns a typed Modified Henry number into sentences of descent. Normalising checks the characters
 * and makes letters capital; the line builder then walks ever longer prefixes, since a number
 * without its last character is the parent's number. The builder repeats none of the checks, so it
 * needs normalised text.
 */
#include "ancalc/henry.h"

#include "ancalc/text.h"

namespace ancalc {

int HenryValue(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 10 : 0;
}

int HenryCharValue(char c) { return c >= '0' && c <= '9' ? c - '0' : HenryValue(c); }

std::string NormalizeHenryNumber(std::string_view typed) {
  if (typed.size() < kMinHenryLength || typed.size() > kMaxHenryLength) return {};
  std::string number;
  for (char c : typed) {
    if (c == '0' || HenryCharValue(c) == 0) return {};
    number += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return number;
}

std::string HenryOrdinal(int v) {
  const char* suffix = "th";
  // 11, 12 and 13 keep "th". The lists can stop at 33 because a character stands for at most 35.
  if (v == 1 || v == 21 || v == 31) suffix = "st";
  if (v == 2 || v == 22 || v == 32) suffix = "nd";
  if (v == 3 || v == 23 || v == 33) suffix = "rd";
  return NumText(v) + suffix;
}

namespace {

std::string DescentWord(size_t length) {
  switch (length) {
    case 3: return " grandchild";
    case 4: return " great grandchild";
    case 5: return " 2nd great grandchild";
    case 6: return " 3rd great grandchild";
    // Length 7 gives " 4th great grandchild"; the longest number, 12, gives 9th, so "th" fits
    // throughout.
    default: return NumText(static_cast<int64_t>(length) - 3) + "th great grandchild";
  }
}

}  // namespace

std::vector<std::string> HenryLines(std::string_view number) {
  std::vector<std::string> lines;
  if (number.empty()) return lines;
  const std::string progenitor(number.substr(0, 1));
  lines.push_back("No. " + progenitor + " is the progenitor");
  // For "12A" the last pass gives "No. 12A is 12's 10th child and 1's grandchild".
  for (size_t i = 2; i <= number.size(); ++i) {
    const std::string self(number.substr(0, i));
    const std::string parent(number.substr(0, i - 1));
    std::string line = "No. " + self + " is " + parent + "'s" +
                       HenryOrdinal(HenryCharValue(number[i - 1])) + " child";
    if (i >= 3) line += " and " + progenitor + "'s" + DescentWord(i);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ancalc
