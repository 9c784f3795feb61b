/*
 * Puts family relationships into words, without touching the screen. CousinName looks its phrases
 * up in a table. CommonAncestorName splits each typed number into generation and line, decides
 * whether the pair is in direct descent, level, or on different lines at different depths, and
 * hands the generation gap to the matching word function. It does not check its input, so numbers
 * must pass IsCommonAncestorNumber first and must differ.
 */
#include "ancalc/relationship.h"

#include <array>
#include <cstdlib>

#include "ancalc/text.h"

namespace ancalc {

namespace {

struct CousinWords {
  std::string_view relative;  // W: whose cousin
  std::string_view removed;   // T: how many times removed
  std::string_view ordinal;   // O: the cousin degree
};
constexpr std::array<CousinWords, 5> kCousinWords = {{
    {"child/parent's", "once", "first"},
    {"grandchild/grandparent's", "twice", "second"},
    {"great grandchild/grandparent's", "three times", "third"},
    {"great great grandchild/grandparent's", "four times", "fourth"},
    {"great great great grandparent's", "five times", "fifth"},
}};

// A number written as one digit character, as the relationship words join small numbers.
std::string Digit(int n) { return std::to_string(n); }

// A descendant of the common ancestor: its generation below the ancestor and its line.
struct Descendant {
  int value;       // 1 for the ancestor
  int generation;  // 1 for the ancestor and its children
  int line;        // 1 or 2 (the ancestor counts as line 1)
};

Descendant Decode(std::string_view typed) {
  const int v = static_cast<int>(ValueOrZero(typed));
  return Descendant{v, v == 1 ? 1 : v / 10, v == 1 ? 1 : v % 10};
}

// "parent", "grandparent", ..., " 4th great grandparent" for n generations apart.
std::string LineageWord(int n, std::string_view word) {
  const std::string w(word);
  switch (n) {
    case 1: return w;
    case 2: return "grand" + w;
    case 3: return "great grand" + w;
    case 4: return "second great grand" + w;
    case 5: return "third great grand" + w;
    // The count is n - 2, as "grand" and the plain word use up two generations: 7 apart is " 5th
    // great grandparent". NumText brings the leading blank, which Digit does not.
    default: return NumText(n - 2) + "th great grand" + w;
  }
}

std::string NephewWord(int d) {
  const std::string w = "nephew/niece";
  switch (d) {
    case 1: return w;
    case 2: return "grand" + w;
    case 3: return "great grand" + w;
    case 4: return "second great grand" + w;
    case 5: return "third great grand" + w;
    // Six generations apart gives "4th great grandnephew/niece", as in LineageWord but without the
    // leading blank.
    default: return Digit(d - 2) + "th great grand" + w;
  }
}

std::string UncleWord(int d) {
  const std::string w = "uncle/aunt";
  switch (d) {
    case 1: return w;
    case 2: return "great " + w;
    case 3: return "great great " + w;
    case 4: return "third great " + w;
    case 5: return "fourth great " + w;
    // The count is d - 1 here, because this series has no "grand" step: a gap of 6 is "5th great
    // uncle/aunt".
    default: return Digit(d - 1) + "th great " + w;
  }
}

// m is the generation of the person nearer the ancestor and d the gap. The degree is m - 1, so 31
// and 92 give m = 3, d = 6: "second cousin, 6 times removed". m is at least 2, as generation 1
// makes a nephew or an uncle.
std::string CousinWord(int m, int d) {
  std::string degree;
  switch (m) {
    case 2: degree = "first cousin, "; break;
    case 3: degree = "second cousin, "; break;
    case 4: degree = "third cousin, "; break;
    default: degree = Digit(m - 1) + "th cousin, "; break;
  }
  switch (d) {
    case 1: return degree + "once removed";
    case 2: return degree + "twice removed";
    default: return degree + Digit(d) + " times removed";
  }
}

std::string SiblingWord(int g) {
  switch (g) {
    case 1: return "siblings";
    case 2: return "first cousins";
    case 3: return "second cousins";
    case 4: return "third cousins";
    default: return NumText(g - 1) + "th cousins";
  }
}

}  // namespace

std::vector<std::string> CousinName(int left, int top) {
  // left and top index the table unchecked, so both must be 1 to 5. left picks the relative and
  // the times removed, top the degree.
  const CousinWords& l = kCousinWords[static_cast<size_t>(left - 1)];
  const CousinWords& t = kCousinWords[static_cast<size_t>(top - 1)];
  return {"Your " + std::string(l.relative), std::string(t.ordinal) + " cousin is your",
          std::string(t.ordinal) + " cousin, " + std::string(l.removed) + " removed"};
}

bool IsCommonAncestorNumber(std::string_view typed) {
  typed = Trim(typed);
  if (typed.empty()) return false;
  const int64_t v = ValueOrZero(typed);
  // 2 has to be refused by value, since it ends in a valid line digit but has no generation. The
  // limit of 92 keeps generations to 9.
  if (v < 1 || v > 92 || (v >= 2 && v <= 10)) return false;
  return typed.back() == '1' || typed.back() == '2';
}

std::vector<std::string> CommonAncestorName(std::string_view first, std::string_view second) {
  first = Trim(first);
  second = Trim(second);
  const Descendant a = Decode(first);
  const Descendant b = Decode(second);
  const std::string possessive =
      "No. " + std::string(first) + " is No. " + std::string(second) + "'s";

  // One is the ancestor, or both are on the same line: a straight line of descent.
  if (a.value == 1 || b.value == 1 || a.line == b.line) {
    int n;
    std::string_view word;
    if (a.value == 1) {
      word = "parent";
      n = b.generation;
    } else if (b.value == 1) {
      word = "child";
      n = a.generation;
    } else if (b.generation >= a.generation) {
      word = "parent";
      // The deeper person is the descendant. Two equal numbers would give n = 0, for which
      // LineageWord has no word.
      n = b.generation - a.generation;
    } else {
      word = "child";
      n = a.generation - b.generation;
    }
    return {possessive, LineageWord(n, word)};
  }
  if (a.generation == b.generation) {
    return {"No. " + std::string(first) + " and No. " + std::string(second) + " are",
            SiblingWord(a.generation)};
  }
  const int d = std::abs(a.generation - b.generation);
  const int m = std::min(a.generation, b.generation);
  // Generations differ by now, so at most one of them is 1. That person is a child of the
  // ancestor, hence brother or sister to the other's forebear: 21 is the nephew or niece of 12.
  if (b.generation == 1) return {possessive, NephewWord(d)};
  if (a.generation == 1) return {possessive, UncleWord(d)};
  return {possessive, CousinWord(m, d)};
}

}  // namespace ancalc
