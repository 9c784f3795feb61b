// Relationship naming: the words that say how person 1 is related to person 2 for one
// relationship entry of the lineage comparison, and the lines the result shows.
//
// N is the nearer distance, S the side of the nearer path (1: person 1 is the nearer one),
// D the difference. The words are chosen by person 1's sex (not given / male / female):
//   N = 0           PARENT / FATHER / MOTHER (S = 1) or CHILD / SON / DAUGHTER (S = 2), with
//                   GRAND (D = 2), GREAT GRAND (D = 3), <ordinal D-2> GREAT GRAND (D >= 4)
//   N = 1, D = 0    SIBLING / BROTHER / SISTER, HALF- unless both parents are the same
//   N = 1, D >= 1   UNCLE/AUNT / UNCLE / AUNT (S = 1) or NEPHEW/NIECE / NEPHEW / NIECE, with
//                   GREAT (D = 2), <ordinal D-2> GREAT (D >= 3)
//   N >= 2          <ordinal N-1> COUSIN, then ONCE / TWICE / <D> TIMES REMOVED
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kscrib/persons/ancestry.h"
#include "kscrib/relationship/lineage.h"
#include "kscrib/text/names.h"

namespace kscrib {

inline constexpr int kMaxRelationshipEntriesShown = 19;

// "1ST", "2ND", "3RD", "4TH" ... "21ST", "22ND", "23RD".
std::string Ordinal(int n);
// "ONCE", "TWICE", then the number.
std::string Times(int n);

// The four parts of a relationship line, printed in this order.
struct RelationshipWords {
  std::string prefix, middle, base, suffix;
  std::string Text() const { return prefix + middle + base + suffix; }
};

RelationshipWords NameRelationship(const RelationshipEntry& entry, const PersonLinks& person1,
                                   const PersonLinks& person2);

// One line of the result: the entry's position in the list (from 1) and its words.
struct RelationshipLine {
  int position = 0;
  RelationshipWords words;
};

struct RelationshipLines {
  std::vector<RelationshipLine> lines;
  // Lines carry their numbers, and the multiple-paths message follows, only when there
  // are two lines or more.
  bool Numbered() const { return lines.size() >= 2; }
};

// The lines for the first 19 entries, each relationship once: an entry is skipped when a
// line with its N and D was written already (and, for N of 0 or 1, its side, so a person
// who is both uncle and nephew of the other keeps both lines).
RelationshipLines NameRelationships(const std::vector<RelationshipEntry>& entries,
                                    const PersonLinks& person1, const PersonLinks& person2);

// The text of a line from column 1: the number right-aligned in 8 columns and ") " when
// numbered, else 6 spaces, then the words.
std::string RelationshipLineText(const RelationshipLine& line, bool numbered);

// One row of the result as the relationship screen shows it from row 3 down; wordsFrom is
// where the relationship words of a line start (npos on the other rows).
struct RelationshipResultRow {
  std::string text;
  size_t wordsFrom = std::string::npos;
};

// The result rows: person 1's name with number (60 columns, the screen's name options) and
// " is the", one row per line, "of " and person 2's name, a double rule, and the
// multiple-paths message when the lines are numbered. nameOf gives a stored name.
std::vector<RelationshipResultRow> RelationshipResultRows(
    const RelationshipLines& lines, int person1, int person2,
    const std::function<std::string(int number)>& nameOf, const NameOptions& options);

inline constexpr char kNoBloodRelationship[] =
    "............... NO BLOOD RELATIONSHIP FOUND ...............";
inline constexpr char kMultiplePathsMessage[] =
    "< Multiple paths of descent from common ancestors produce these relationships. >";

}  // namespace kscrib
