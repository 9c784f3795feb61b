// The picture charts as SVG: pedigree, descendants, fan and relationship. The writers draw
// what the chart calculations found (person numbers and links) with the texts that the
// caller's labels give for each person; they read no record themselves. Every text is cut to
// its box; the same input gives the same bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kscrib/reports/family_tree.h"

namespace kscrutil {

// The style of the pictures: in each picture file, and in the site's style sheet for the
// pictures inside its pages.
extern const char kChartStyle[];

// What a person's box shows, in UTF-8.
struct BoxText {
  std::string name;          // with the person number
  std::string line1, line2;  // birth and death, each date and place
  std::string years;         // the life years alone, for the small boxes
  std::string href;          // the box links here when not empty
};
using BoxLabels = std::function<BoxText(int person)>;

struct PictureText {
  std::string title, desc;
  // True: an element to put inside an HTML page (no XML declaration, sized to the page).
  bool inlined = false;
};

// Generations across, the person at the left, each father above his wife; a person met again
// is a dashed reference box naming the box of the first meeting.
std::string PedigreeSvg(const std::vector<kscrib::AncestorSlot>& slots, int generations,
                        const BoxLabels& labels, const PictureText& text);

// The marriage line of a spouse box ("m. 1509"), from the couple of the tree.
using FamilyLabel = std::function<std::string(const kscrib::DescendantFamily& family)>;

// Generations down, spouses beside the person, children under their couple.
std::string DescendantsSvg(const kscrib::DescendantTree& tree, const BoxLabels& labels,
                           const FamilyLabel& family, const PictureText& text);

// The ancestors on rings of a half circle, the person at the centre, fathers to the left.
std::string FanSvg(const std::vector<kscrib::AncestorSlot>& slots, int generations,
                   const BoxLabels& labels, const PictureText& text);

// One relationship: the common ancestors at the top, the line down to person A on the left,
// the line down to person B on the right (from the generation below the ancestors to A and
// to B themselves; empty when A or B is the ancestor), with the words as the caption.
struct RelationshipPanel {
  std::vector<int> top;
  std::vector<int> lineA, lineB;
  std::string caption;
};
std::string RelationshipSvg(const std::vector<RelationshipPanel>& panels,
                            const BoxLabels& labels, const PictureText& text);

}  // namespace kscrutil
