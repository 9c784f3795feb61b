/*
 * Makes the SVG text of one chart: MakePicture chooses the chart calculation by kind and hands its
 * result to the matching drawing function with a title and a description. The drawing functions
 * get the box texts through a callback into PersonTexts::Box, so the living rule is applied there
 * and not here. MakePicture replaces a generation count of 0 and passes other counts on unchanged.
 */
#include "kscrutil/publish/picture_report.h"

#include "kscrib/reports/family_tree.h"
#include "kscrib/reports/relationship_paths.h"
#include "kscrutil/publish/svg_pictures.h"

namespace kscrutil {

bool HasPicture(const std::string& kind) {
  return kind == "pedigree" || kind == "descendants" || kind == "fan" || kind == "relationship";
}

int DefaultGenerations(const std::string& kind) { return kind == "descendants" ? 4 : 5; }

int MostGenerations(const std::string& kind) {
  return kind == "fan" ? 7 : kind == "descendants" ? kscrib::kMaxTreeGenerations : 8;
}

// No marriage record gives an empty string, which is different from a record without date and
// place: that gives "married". A divorced couple with both dates gives "m. DATE, PLACE (SECOND
// DATE), divorced".
std::string MarriageLine(PersonTexts& texts, const kscrib::DescendantFamily& family) {
  if (!family.marriage) return std::string();
  const kscrib::MarriageRecord& m = *family.marriage;
  const std::string when = texts.DateAndPlace(m.date, m.state, m.county, m.place);
  std::string line = when.empty() ? "married" : "m. " + when;
  if (!kscrib::IsEmptyDate(m.secondDate)) line += " (" + texts.Date(m.secondDate) + ")";
  if (m.Divorce()) line += ", divorced";
  return line;
}

bool MakePicture(const std::string& kind, const std::vector<int>& persons, int generations,
                 PersonTexts& texts, kscrib::RecordSort& sort, std::string* svg,
                 std::ostream& err) {
  if (generations == 0) generations = DefaultGenerations(kind);
  auto labels = [&](int person) { return texts.Box(person); };
  PictureText text;
  const std::string who = texts.Name(persons[0]) + " (#" + std::to_string(persons[0]) + ")";
  const std::string across = std::to_string(generations) + " generations";
  if (kind == "pedigree" || kind == "fan") {
    const std::vector<kscrib::AncestorSlot> slots =
        kscrib::AncestorSlots(texts.source(), persons[0], generations);
    text.title = (kind == "fan" ? "Fan chart of " : "Pedigree of ") + who;
    // The slot list includes the person the chart starts from, so 31 slots are reported as 30
    // ancestors. The same holds for the tree's nodes and the count of descendants below.
    text.desc = "The ancestors of " + who + " over " + across + ": " +
                std::to_string(slots.size() - 1) + " ancestors known.";
    *svg = kind == "fan" ? FanSvg(slots, generations, labels, text)
                         : PedigreeSvg(slots, generations, labels, text);
    return true;
  }
  if (kind == "descendants") {
    const kscrib::DescendantTree tree =
        kscrib::DescendantTreeOf(texts.source(), persons[0], generations);
    text.title = "Descendants of " + who;
    text.desc = "The descendants of " + who + " over " + across + ": " +
                std::to_string(tree.nodes.size() - 1) + " descendants" +
                (tree.cut ? " (the first of more)" : "") + ", spouses beside each person.";
    *svg = DescendantsSvg(tree, labels,
                          [&](const kscrib::DescendantFamily& f) { return MarriageLine(texts, f); },
                          text);
    return true;
  }
  // The remaining kind is relationship, which compares two people, so persons must hold two
  // entries by this point.
  const kscrib::RelationshipPaths found =
      kscrib::FindRelationshipPaths(texts.source(), sort, persons[0], persons[1]);
  // This is the one outcome that returns false, and *svg is left as it was. Finding no
  // relationship is a normal result: panels stays empty, the description says so and a picture is
  // still made.
  if (found.outcome == kscrib::LineageOutcome::kSortFailed) {
    err << "kscrutil: report: the lineage comparison could not sort its records (code "
        << found.sortCode << ")\n";
    return false;
  }
  const std::string other = texts.Name(persons[1]) + " (#" + std::to_string(persons[1]) + ")";
  std::vector<RelationshipPanel> panels;
  for (const kscrib::RelationshipPath& p : found.paths) {
    panels.push_back(RelationshipPanel{p.top, p.lineA, p.lineB, p.words.Text()});
  }
  text.title = "Relationship of " + who + " to " + other;
  text.desc = panels.empty() ? std::string("No blood relationship found.")
                             : std::to_string(panels.size()) +
                                   (panels.size() == 1 ? " relationship" : " relationships") +
                                   ", each with the common ancestors at the top and the two "
                                   "lines of descent.";
  *svg = RelationshipSvg(panels, labels, text);
  return true;
}

}  // namespace kscrutil
