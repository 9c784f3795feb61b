/*
 * Answers the report code's questions about persons, marriages, children and places from record
 * stores it holds by reference and doesn't own. Children are found by walking index keys that
 * begin with the parent's two-byte key. No cursor is kept between calls: the caller hands back the
 * last ChildItem and the walk finds its place again from that.
 */
#include "kscrib/reports/family_report_source.h"

#include "kscrib/family/location_text.h"

namespace kscrib {

namespace {

// A walk over the items of one key stops here even in a damaged index.
constexpr int kMaxEqualKeys = 4096;

bool BeginsWithParent(const std::string& key, const std::string& parent) {
  return key.size() >= 2 && key.compare(0, 2, parent) == 0;
}

}  // namespace

bool FamilyReportSource::IsRecord(int number) {
  // The count itself is refused: with a RecordCount of 10, number 9 is the last one accepted.
  return number >= 1 && number <= kMaxPersons && number < persons_.RecordCount();
}

bool FamilyReportSource::Read(int number, PersonRecord& out) {
  if (!IsRecord(number) || !persons_.Read(number, out)) return false;
  if (out.sex == 2) out.sex = kSexNotGiven;
  return true;
}

std::vector<ChartMarriage> FamilyReportSource::MarriagesOf(int person) {
  std::vector<ChartMarriage> out;
  for (const MarriageEntry& e : marriages_.MarriagesOf(person)) {
    out.push_back(ChartMarriage{e.spouse, e.marriage});
  }
  return out;
}

bool FamilyReportSource::FirstChild(int parent, ChildItem& item) {
  KeyIndex& index = persons_.files().children;
  const std::string prefix = PersonKey(parent);
  std::string key = prefix;
  int data = 0;
  if (!index.Search(data, key) || !BeginsWithParent(key, prefix)) return false;
  item = ChildItem{key, data};
  return true;
}

bool FamilyReportSource::NextChild(const ChildItem& after, ChildItem& item) {
  KeyIndex& index = persons_.files().children;
  std::string key = after.key;
  int data = 0;
  bool ok = index.Search(data, key);
  // Several entries may share a key, so step through the equal ones until data is the child
  // already given.
  for (int steps = 0; ok && key == after.key && data != after.child; ++steps) {
    ok = steps < kMaxEqualKeys && index.Next(data, key);
  }
  if (!ok || key != after.key) return false;  // the item itself is gone
  // One entry further on may belong to the next parent, which ends the list.
  if (!index.Next(data, key) || !BeginsWithParent(key, after.key.substr(0, 2))) return false;
  item = ChildItem{key, data};
  return true;
}

std::string FamilyReportSource::Place(std::string_view state, uint16_t county, uint16_t place,
                                      int width) {
  return LocationText(lines_, state, county, place, width);
}

std::string FamilyReportSource::Line(uint16_t reference) {
  return lines_.LineText(kLinePool, reference);
}

}  // namespace kscrib
