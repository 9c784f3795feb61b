/*
 * Checks the text fitting, and three of the charts through their finished SVG. The charts are
 * drawn from small hand-built trees; the box rectangles are then read back out of the markup, and
 * their number and separation compared with what the input calls for.
 */
#include "kscrutil/publish/svg_pictures.h"

#include <gtest/gtest.h>

#include <regex>

#include "kscrutil/publish/svg_text.h"

namespace kscrutil {
namespace {

struct Rect {
  double x, y, w, h;
};

// The rectangles of the person boxes of a picture.
std::vector<Rect> Boxes(const std::string& svg) {
  std::vector<Rect> out;
  // The rectangle must follow the group's opening tag, with at most a link between, and its
  // attributes must keep this order. A box written otherwise is not found and shows up as a wrong
  // count.
  const std::regex rect(
      "<g class=\"box[^\"]*\"[^>]*>(?:<a [^>]*>)?<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" "
      "width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    out.push_back(Rect{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4])});
  }
  return out;
}

// Two boxes are apart when one ends, across or down, no later than the other begins, so touching
// edges pass.
void ExpectApart(const std::vector<Rect>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Rect& a = boxes[i];
      const Rect& b = boxes[j];
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y ||
                         b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << "boxes " << i << " and " << j;
    }
  }
}

// Person 1's name holds markup characters that must come out escaped. href stays empty, so no link
// in a picture comes from the labels.
BoxText Label(int person) {
  BoxText t;
  t.name = person == 1 ? "<Anne> & \"Boleyn\" (#1)" : "Person with a rather long name number " +
                                                          std::to_string(person);
  t.line1 = "b. 1 Jan 1500, Blickling Hall, Norfolk, England";
  t.line2 = "d. 19 May 1536, Tower of London";
  t.years = "1500\u20131536";
  return t;
}

TEST(SvgText, EscapesAndFits) {
  EXPECT_EQ(Escaped("<script>&\"'"), "&lt;script&gt;&amp;&quot;&#39;");
  EXPECT_EQ(FitText("Anne", 100, 10), "Anne");
  const std::string cut = FitText("Elizabeth of York, Queen of England", 80, 10);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_LE(TextWidth(cut, 10), 80);
  EXPECT_GT(TextWidth("WWWW", 10), TextWidth("iiii", 10));
  // A cut never splits a UTF-8 character.
  const std::string accents = FitText("\u00c9l\u00e9onore d\u2019Aquitaine \u00e9\u00e9\u00e9", 60, 10);
  EXPECT_TRUE(accents.find("\u2026") != std::string::npos);
  // The ellipsis alone takes 1.0 * 10 * 1.04 = 10.4 px here, more than the 2 allowed.
  EXPECT_EQ(FitText("Anne", 2, 10), "");
}

TEST(SvgPictures, PedigreeBoxesApartWithReferencesAndTitle) {
  // Numbers 1..15 with the person of 6 met again at 7 (a collapse).
  std::vector<kscrib::AncestorSlot> slots;
  for (uint32_t n = 1; n <= 15; ++n) slots.push_back({n, static_cast<int>(n), n});
  // Index 6 is number 7: it shows person 6 and refers back to number 6, hence the link from b7 to
  // b6 expected below.
  slots[6] = {7, 6, 6};
  slots.erase(slots.begin() + 13, slots.end());  // 14 and 15 not followed past a repeat
  PictureText text{"Pedigree of <Anne> & \"Boleyn\" (#1)", "The ancestors.", false};
  const std::string svg = PedigreeSvg(slots, 4, Label, text);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("<title>Pedigree of &lt;Anne&gt; &amp; &quot;Boleyn&quot; (#1)</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("<desc>The ancestors.</desc>"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"box repeat\" id=\"b7\"><a href=\"#b6\">"), std::string::npos);
  EXPECT_EQ(svg.find("<Anne>"), std::string::npos);
  EXPECT_EQ(svg.find("href=\"http"), std::string::npos);
  const std::vector<Rect> boxes = Boxes(svg);
  // Without 14 and 15, the parents of 7 (2n and 2n + 1), 13 slots remain; the reference box counts
  // like the others.
  EXPECT_EQ(boxes.size(), 13u);
  ExpectApart(boxes);
  EXPECT_EQ(svg, PedigreeSvg(slots, 4, Label, text));
  // Inside a page: no XML declaration, sized to the page.
  text.inlined = true;
  EXPECT_EQ(PedigreeSvg(slots, 4, Label, text).rfind("<svg ", 0), 0u);
}

TEST(SvgPictures, DescendantsAndRelationshipBoxesApart) {
  // A root with two couples, the children of the first with couples of their own.
  kscrib::DescendantTree tree;
  tree.nodes.push_back({1, 0, false, {}});
  for (int k = 0; k < 6; ++k) tree.nodes.push_back({10 + k, 1, false, {}});
  tree.nodes[0].families = {{2, std::nullopt, {1, 2, 3}}, {3, std::nullopt, {4, 5, 6}}};
  for (int v = 1; v <= 3; ++v) {
    // Taken before the push, since families name their children by index in nodes; the new ones
    // are 7, 8 and 9.
    const int child = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back({20 + v, 2, v == 3, {}});
    tree.nodes[v].families = {{30 + v, std::nullopt, {child}}, {40 + v, std::nullopt, {}}};
  }
  const std::string svg =
      DescendantsSvg(tree, Label, [](const kscrib::DescendantFamily&) { return "m. 1520"; },
                     PictureText{"Descendants", "d", false});
  const std::vector<Rect> boxes = Boxes(svg);
  // 10 nodes (1 + 6 + 3), 2 spouses of the root, and 2 for each of three children; a childless
  // couple still has its spouse box.
  EXPECT_EQ(boxes.size(), 10u + 2 + 3 * 2);
  ExpectApart(boxes);

  const std::vector<RelationshipPanel> panels = {{{1, 2}, {3, 4}, {5}, "1ST COUSIN"},
                                                 {{1}, {}, {6, 7}, "GRANDPARENT"}};
  const std::string relationship = RelationshipSvg(panels, Label, {"Relationship", "r", false});
  // 2 + 2 + 1 boxes in the first panel and 1 + 0 + 2 in the second.
  EXPECT_EQ(Boxes(relationship).size(), 8u);
  ExpectApart(Boxes(relationship));
  EXPECT_NE(relationship.find("1ST COUSIN of"), std::string::npos);
}

}  // namespace
}  // namespace kscrutil
