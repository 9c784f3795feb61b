/*
 * Lays out a person's children as fixed 80-column text by walking the child index through the keys
 * that start with the person's own key. The child is the data of the index entry and the other
 * parent is read out of the key, so a child filed under two other parents gives two rows. Names,
 * dates and spouse are then looked up by the child's number.
 */
#include "kscrib/family/children_table.h"

#include "kscrib/dates/format_date.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kVertical = '\xB3';  // │

// Pads on the left but never cuts, so a text wider than its column pushes the following ones
// along.
std::string Right(const std::string& s, int width) {
  return static_cast<int>(s.size()) >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Cut(std::string s, int width) {
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

}  // namespace

std::string ChildrenTableHeading() {
  std::string h(80, ' ');
  // col counts from 1. Replacing exactly as many characters as t has keeps the line at 80.
  const auto put = [&](int col, const std::string& t) { h.replace(col - 1, t.size(), t); };
  put(1, "NUMBER");
  put(11, "CHILD");
  put(49, "BIRTH");
  put(62, "DEATH");
  put(72, "SP #");
  put(77, "PAR#");
  return h;
}

std::vector<ChildRow> ChildrenTable(Persons& persons, int person, const DateSettings& dates,
                                    TextDateStore& texts, const NameOptions& names) {
  std::vector<ChildRow> rows;
  KeyIndex& children = persons.files().children;
  const std::string prefix = PersonKey(person);
  std::string key = prefix;
  int child = 0;
  bool ok = children.Search(child, key);
  for (int steps = 0; ok && steps < 4096 && rows.size() < kMaxTableChildren; ++steps) {
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    ChildRow row;
    row.child = child;
    row.otherParent = PersonFromKey(key, 2);
    PersonRecord r;
    const bool known = persons.IsPerson(child) && persons.Read(child, r);
    // A child that cannot be read still gets its row, with a new person's dates and spouse 0.
    if (!known) r = PersonRecord::NewPerson();
    // Number 1-6, name 11-47, dates 49-60 and 62-73 between bars, spouse to 76, parent to 80.
    std::string line = Cut(Right(NumberToText(child), 6), 10);
    line += Cut(DisplayName(persons.NameOf(child), 37, names.capitalsOnScreen, names.surnameFirst),
                37);
    line += kVertical;
    line += Cut(FormatDateColumn(r.birthDate, dates, texts), 12);
    line += kVertical;
    line += Cut(FormatDateColumn(r.deathDate, dates, texts), 12);
    line += Right(NumberToText(known ? r.spouse : 0), 3) + Right(NumberToText(row.otherParent), 4);
    // The parts add up to 10 + 37 + 1 + 12 + 1 + 12 + 3 + 4 = 80.
    row.line = Cut(line, 80);
    rows.push_back(row);
    ok = children.Next(child, key);
  }
  children.ClearPosition();
  return rows;
}

}  // namespace kscrib
