/*
 * Turns the entries of a lineage comparison into English kinship words and then into the rows of
 * the result. An entry's distances choose the word and person 1's sex its form. Entries that would
 * read the same are merged before the rows are laid out, and the count of lines left decides
 * whether they are numbered.
 */
#include "kscrib/relationship/relationship_words.h"

#include <algorithm>

#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// The word for person 1's sex: not given, male, female.
const std::string& BySex(uint8_t sex, const std::string& none, const std::string& male,
                         const std::string& female) {
  if (sex == kSexMale) return male;
  if (sex == kSexFemale) return female;
  return none;
}

// A number wider than the field is returned whole, not cut.
std::string RightAligned(int n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

std::string Ordinal(int n) {
  const int lastTwo = n % 100;
  const char* suffix = "TH";
  // 11 to 13 keep TH in every hundred: 112 gives 112TH, while 21 gives 21ST.
  if (lastTwo < 11 || lastTwo > 13) {
    if (n % 10 == 1) suffix = "ST";
    if (n % 10 == 2) suffix = "ND";
    if (n % 10 == 3) suffix = "RD";
  }
  return std::to_string(n) + suffix;
}

std::string Times(int n) {
  if (n == 1) return "ONCE";
  if (n == 2) return "TWICE";
  return std::to_string(n);
}

// Fills the parts so that plain joining gives the right spacing. With nearer 0, difference 4, side
// 1 and a female person 1, "2ND" + " GREAT GRAND" + "MOTHER" reads 2ND GREAT GRANDMOTHER; with
// nearer 2 and difference 1, "1ST" + " COUSIN" + " ONCE REMOVED".
RelationshipWords NameRelationship(const RelationshipEntry& entry, const PersonLinks& person1,
                                   const PersonLinks& person2) {
  static const std::string kParent = "PARENT", kFather = "FATHER", kMother = "MOTHER",
                           kChild = "CHILD", kSon = "SON", kDaughter = "DAUGHTER",
                           kSibling = "SIBLING", kBrother = "BROTHER", kSister = "SISTER",
                           kUncleAunt = "UNCLE/AUNT", kUncle = "UNCLE", kAunt = "AUNT",
                           kNephewNiece = "NEPHEW/NIECE", kNephew = "NEPHEW", kNiece = "NIECE";
  const int n = entry.nearer, d = entry.difference;
  const uint8_t sex = person1.sex;
  RelationshipWords w;
  if (n == 0) {
    w.base = entry.side == 1 ? BySex(sex, kParent, kFather, kMother)
                             : BySex(sex, kChild, kSon, kDaughter);
    if (d == 2) w.middle = "GRAND";
    if (d == 3) w.middle = "GREAT GRAND";
    // The leading space parts it from the ordinal. Past difference 25 the ordinal is left out and
    // the space stays.
    if (d >= 4) w.middle = " GREAT GRAND";
    if (d >= 4 && d <= 25) w.prefix = Ordinal(d - 2);
  } else if (n == 1 && d == 0) {
    w.base = BySex(sex, kSibling, kBrother, kSister);
    // Parents are compared by number, so two that are both 0 count as the same.
    if (person1.father != person2.father || person1.mother != person2.mother) {
      w.base = "HALF-" + w.base;
    }
  } else if (n == 1) {
    w.base = entry.side == 1 ? BySex(sex, kUncleAunt, kUncle, kAunt)
                             : BySex(sex, kNephewNiece, kNephew, kNiece);
    if (d == 2) w.middle = "GREAT ";
    if (d >= 3) w.middle = " GREAT ";
    if (d >= 3 && d <= 22) w.prefix = Ordinal(d - 2);
  } else {
    // Ordinals stop at 23RD; from nearer 25 on the word is COUSIN without one.
    if (n <= 24) w.middle = Ordinal(n - 1);
    w.base = " COUSIN";
    if (d == 1 || d == 2) w.suffix = " " + Times(d) + " REMOVED";
    if (d >= 3) w.suffix = " " + Times(d) + " TIMES REMOVED";
  }
  return w;
}

RelationshipLines NameRelationships(const std::vector<RelationshipEntry>& entries,
                                    const PersonLinks& person1, const PersonLinks& person2) {
  RelationshipLines result;
  std::vector<const RelationshipEntry*> written;
  // The limit counts entries looked at, so a skipped duplicate uses up one of the 19.
  const size_t shown = std::min(entries.size(), static_cast<size_t>(kMaxRelationshipEntriesShown));
  for (size_t k = 0; k < shown; ++k) {
    const RelationshipEntry& e = entries[k];
    const bool seen = std::any_of(written.begin(), written.end(), [&](const RelationshipEntry* w) {
      // Cousin words are the same from either side, so for nearer 2 and up the side is ignored.
      return w->nearer == e.nearer && w->difference == e.difference &&
             (e.nearer >= 2 || w->side == e.side);
    });
    if (seen) continue;
    written.push_back(&e);
    result.lines.push_back(
        RelationshipLine{static_cast<int>(k) + 1, NameRelationship(e, person1, person2)});
  }
  return result;
}

std::string RelationshipLineText(const RelationshipLine& line, bool numbered) {
  const std::string lead = numbered ? RightAligned(line.position, 8) + ") " : std::string(6, ' ');
  return lead + line.words.Text();
}

std::vector<RelationshipResultRow> RelationshipResultRows(
    const RelationshipLines& lines, int person1, int person2,
    const std::function<std::string(int number)>& nameOf, const NameOptions& o) {
  constexpr int kNameWidth = 60;
  auto nameWithNumber = [&](int number) {
    return NameWithNumber(nameOf(number), kNameWidth, o.capitalsOnScreen, o.surnameFirst,
                          o.idNumbersSuppressed, number);
  };
  std::vector<RelationshipResultRow> rows;
  rows.push_back({nameWithNumber(person1) + " is the"});
  for (const RelationshipLine& line : lines.lines) {
    std::string text = RelationshipLineText(line, lines.Numbered());
    // Counting back from the end finds the words after either lead: offset 10 when numbered, 6
    // when not.
    const size_t from = text.size() - line.words.Text().size();
    rows.push_back({std::move(text), from});
  }
  rows.push_back({"of " + nameWithNumber(person2)});
  rows.push_back({DoubleRules(80)});
  if (lines.Numbered()) rows.push_back({kMultiplePathsMessage});
  return rows;
}

}  // namespace kscrib
