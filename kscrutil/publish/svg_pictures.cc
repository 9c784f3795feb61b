/*
 * Draws four kinds of family chart as SVG text: a pedigree, a tree of descendants, a fan of
 * ancestors and the lines between two relatives. Each function first works out the full size,
 * because Picture writes it into the opening tag, then adds shapes and ends with Finish. SVG
 * paints in document order, so connecting lines are added before the boxes that cover their ends.
 * Box contents come from the caller's label functions, are cut to the room of their shape and are
 * then escaped. PictureText.inlined decides whether the result is a part of a page or a file of
 * its own, which also changes where repeated persons link.
 */
#include "kscrutil/publish/svg_pictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "kscrutil/publish/svg_text.h"
#include "kscrutil/publish/tidy_tree.h"

namespace kscrutil {

namespace {

using kscrib::AncestorSlot;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 12;
constexpr double kHeading = 30;  // the band of the visible title
constexpr double kNameSize = 11, kLineSize = 9.5;
constexpr double kBold = 1.1;    // bold text is this much wider
// Space kept free at the left and right of the text in a box, so a box 200 wide has room for 190.
constexpr double kPad = 5;

// A coordinate with at most one decimal, the same bytes on every machine and in every
// locale.
std::string Num(double v) {
  const long long tenths = std::llround(v * 10);
  const long long whole = tenths / 10, tenth = tenths % 10;
  // Integer division loses the sign of values between -1 and 0, so it is added by hand: -0.5 gives
  // -5 tenths, whole 0, and "-0.5". A value that rounds to zero gives "0", never "-0".
  std::string s = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (tenth != 0) s += "." + std::to_string(tenth < 0 ? -tenth : tenth);
  return s;
}

}  // namespace

// Each selector starts with .ks-chart, the class of the root element, so the rules touch nothing
// else when they stand in a page's style sheet. The .repeat and .root rules weigh the same as
// those for .box and .sector and win only because they come later.
const char kChartStyle[] =
    ".ks-chart{font-family:\"DejaVu Sans\",Verdana,sans-serif}.ks-chart .box rect,"
    ".ks-chart .sector path{fill:#fdfcf8;stroke:#3b5a78;stroke-width:1}.ks-chart .repeat rect,"
    ".ks-chart .repeat path{stroke-dasharray:4 3;fill:#eef1f4}.ks-chart text{fill:#1b1b1b}"
    ".ks-chart .line{fill:none;stroke:#6b7f92;stroke-width:1.2}.ks-chart a:focus rect,"
    ".ks-chart a:focus path{stroke:#c0392b;stroke-width:3}.ks-chart .root rect,"
    ".ks-chart .root path{fill:#f3ead2}";

namespace {

// The picture's frame: the root element with its title and description, the style of its
// boxes and the visible heading.
class Picture {
 public:
  Picture(double width, double height, const PictureText& text) {
    // An XML declaration is allowed only at the very start of a document, so a picture inside a
    // page must not have one.
    if (!text.inlined) out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"ks-chart\" viewBox=\"0 0 " +
            Num(width) + " " + Num(height) + "\"";
    // Inside a page the page's style sheet styles the picture; a file of its own carries it.
    if (text.inlined) {
      out_ += " width=\"100%\" role=\"img\">\n";
    } else {
      out_ += " width=\"" + Num(width) + "\" height=\"" + Num(height) + "\">\n";
    }
    out_ += "<title>" + Escaped(text.title) + "</title>\n<desc>" + Escaped(text.desc) +
            "</desc>\n";
    if (!text.inlined) out_ += std::string("<style>") + kChartStyle + "</style>\n";
    // A file of its own would otherwise have a transparent ground; inside a page the page's
    // background shows through.
    if (!text.inlined) {
      out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    }
    out_ += "<text x=\"" + Num(kMargin) + "\" y=\"" + Num(kMargin + 14) +
            "\" font-size=\"15\" font-weight=\"bold\">" +
            Escaped(FitText(text.title, width - 2 * kMargin, 15 * kBold)) + "</text>\n";
  }

  // Takes finished markup and escapes nothing, so callers must pass names through Escaped first.
  void Add(const std::string& s) { out_ += s; }
  std::string Finish() { return out_ + "</svg>\n"; }

 private:
  std::string out_;
};

// A text line: the text cut to room, with data-room so that a test can measure it.
std::string TextLine(double x, double y, double size, const std::string& text, double room,
                     bool bold = false, const std::string& extra = "") {
  // Cuts before escaping, so that an entity such as &amp; is never split and the markup doesn't
  // count towards the width. Bold text is measured at a larger size: 11 counts as 12.1.
  const std::string fitted = FitText(text, room, bold ? size * kBold : size);
  if (fitted.empty()) return std::string();
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\"" +
         (bold ? " font-weight=\"bold\"" : "") + extra + " data-room=\"" + Num(room) + "\">" +
         Escaped(fitted) + "</text>";
}

// The opening and closing of a link around a shape, when there is a target.
std::string LinkOpen(const std::string& href) {
  return href.empty() ? std::string() : "<a href=\"" + Escaped(href) + "\">";
}
// Must get the same href as the LinkOpen before it, or the tags don't balance.
std::string LinkClose(const std::string& href) { return href.empty() ? "" : "</a>"; }

struct BoxStyle {
  bool repeat = false;
  bool root = false;
};

// A person's box: the name, then the two lines under it.
std::string PersonBox(double x, double y, double w, double h, const BoxText& t,
                      const std::string& id, BoxStyle style) {
  std::string cls = "box";
  if (style.repeat) cls += " repeat";
  if (style.root) cls += " root";
  // An id is written only for boxes that a "#" link may point to.
  std::string s = "<g class=\"" + cls + "\"" + (id.empty() ? "" : " id=\"" + id + "\"") + ">" +
                  LinkOpen(t.href) + "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
                  Num(w) + "\" height=\"" + Num(h) + "\" rx=\"3\"/>";
  const double room = w - 2 * kPad;
  s += TextLine(x + kPad, y + 15, kNameSize, t.name, room, true);
  // The lower lines are drawn only if the box is high enough for their baselines at 28 and 40. An
  // empty line is left out without moving the others.
  if (h >= 30) s += TextLine(x + kPad, y + 28, kLineSize, t.line1, room);
  if (h >= 42) s += TextLine(x + kPad, y + 40, kLineSize, t.line2, room);
  return s + LinkClose(t.href) + "</g>\n";
}

std::string Line(const std::string& d) { return "<path class=\"line\" d=\"" + d + "\"/>\n"; }

}  // namespace

// Places ancestors by number: the parents of n are 2n and 2n+1, and generation g holds the numbers
// from 2^(g-1) to 2^g - 1. Each generation is a column, with the first person at the left.
std::string PedigreeSvg(const std::vector<AncestorSlot>& slots, int generations,
                        const BoxLabels& labels, const PictureText& text) {
  constexpr double kW = 200, kH = 44, kGap = 22, kRowGap = 4;
  generations = std::clamp(generations, 1, kscrib::kMaxTreeGenerations);
  // The last generation sets the height, whether its places are filled or not. Four generations
  // give 8 rows, so the picture is 890 wide and 438 high.
  const double rows = std::ldexp(1.0, generations - 1);
  const double top = kMargin + kHeading;
  const double width = 2 * kMargin + generations * kW + (generations - 1) * kGap;
  const double height = top + rows * (kH + kRowGap) + kMargin;
  std::map<uint32_t, const AncestorSlot*> byNumber;
  for (const AncestorSlot& s : slots) {
    if (kscrib::GenerationOf(s.number) <= generations) byNumber[s.number] = &s;
  }
  // Gives the left edge and the vertical centre of a box. With 3 generations, number 1 has its
  // centre at 138, and its parents 2 and 3 at 90 and 186, so a child stands midway between its
  // parents.
  auto place = [&](uint32_t number, double* x, double* yc) {
    const int g = kscrib::GenerationOf(number);
    const double count = std::ldexp(1.0, g - 1);
    const double block = rows * (kH + kRowGap) / count;
    *x = kMargin + (g - 1) * (kW + kGap);
    *yc = top + (number - count + 0.5) * block;
  };
  Picture picture(width, height, text);
  // The lines first, under the boxes.
  for (const auto& [number, slot] : byNumber) {
    double x = 0, yc = 0;
    place(number, &x, &yc);
    for (uint32_t parent : {2 * number, 2 * number + 1}) {
      if (!byNumber.count(parent)) continue;
      double px = 0, pyc = 0;
      place(parent, &px, &pyc);
      // The line turns halfway across the gap. In the same example number 1 is joined to 2 by
      // "M212 138H223V90H234".
      const double mid = x + kW + kGap / 2;
      picture.Add(Line("M" + Num(x + kW) + " " + Num(yc) + "H" + Num(mid) + "V" + Num(pyc) +
                       "H" + Num(px)));
    }
  }
  for (const auto& [number, slot] : byNumber) {
    double x = 0, yc = 0;
    place(number, &x, &yc);
    BoxText t = labels(slot->person);
    if (slot->Repeat()) {
      // The first box is in an earlier generation, or above in the same one.
      const int g = kscrib::GenerationOf(slot->first);
      t.line1 = g < kscrib::GenerationOf(number)
                    ? "repeated: see generation " + std::to_string(g) + " for the ancestors"
                    : "repeated: see above for the ancestors";
      t.line2 = t.years;
      // In a file of its own a repeated box jumps to the first box of the person. In a page the
      // link to the person's page is kept if there is one. The target must match the "b" ids given
      // below.
      if (text.inlined == false || t.href.empty()) t.href = "#b" + std::to_string(slot->first);
    }
    picture.Add(PersonBox(x, yc - kH / 2, kW, kH, t, "b" + std::to_string(number),
                          BoxStyle{slot->Repeat(), number == 1}));
  }
  return picture.Finish();
}

// Draws each node as one row of boxes, the person first and then the known spouses, and lets
// TidyLayout place the rows. Children are indexes into tree.nodes, not person numbers.
std::string DescendantsSvg(const kscrib::DescendantTree& tree, const BoxLabels& labels,
                           const FamilyLabel& family, const PictureText& text) {
  constexpr double kW = 170, kH = 44, kSpouseGap = 6, kGap = 18, kLevel = kH + 48;
  const size_t count = tree.nodes.size();
  std::vector<TidyNode> nodes(count);
  std::vector<int> spouseBoxes(count, 0);
  int depth = 0;
  for (size_t v = 0; v < count; ++v) {
    const kscrib::DescendantNode& n = tree.nodes[v];
    for (const kscrib::DescendantFamily& f : n.families) {
      if (f.spouse != 0) ++spouseBoxes[v];
      nodes[v].children.insert(nodes[v].children.end(), f.children.begin(), f.children.end());
    }
    // The layout must reserve the spouses' room too: a person with two known spouses takes 170 + 2
    // * 176 = 522.
    nodes[v].width = kW + spouseBoxes[v] * (kW + kSpouseGap);
    depth = std::max(depth, n.depth);
  }
  std::vector<double> x = TidyLayout(nodes, kGap);
  double right = 0;
  for (size_t v = 0; v < count; ++v) right = std::max(right, x[v] + nodes[v].width / 2);
  const double top = kMargin + kHeading;
  // Keeps room for at least one box, even when the tree is empty.
  const double width = std::max(2 * kMargin + right, 2 * kMargin + kW);
  const double height = top + (depth + 1) * kLevel - (kLevel - kH) + kMargin;
  Picture picture(width, count == 0 ? top + kMargin : height, text);
  // TidyLayout gives the centre of the whole row, so half the row's width is taken off to reach
  // the person's own box.
  auto left = [&](size_t v) { return kMargin + x[v] - nodes[v].width / 2; };
  auto yOf = [&](size_t v) { return top + tree.nodes[v].depth * kLevel; };
  // The lines: from the couple's spouse box (the person's own box when the other parent is
  // not known) down to a bar over the children, and down to each child.
  std::map<int, size_t> firstNode;
  for (size_t v = 0; v < count; ++v) {
    if (!tree.nodes[v].repeat) firstNode.emplace(tree.nodes[v].person, v);
    int spouse = 0;
    int familyIndex = 0;
    for (const kscrib::DescendantFamily& f : tree.nodes[v].families) {
      // The spouse counter rises only for known spouses, in the same family order as the box loop
      // below, so the line starts under the right box. For the second spouse that is left + 85 +
      // 352.
      const double anchor =
          left(v) + kW / 2 + (f.spouse != 0 ? (++spouse) * (kW + kSpouseGap) : 0);
      if (!f.children.empty()) {
        const double bottom = yOf(v) + kH;
        // Families of one person get bars at different heights, 14, 22, 30 or 38 below the boxes,
        // all within the 48 between levels. The fifth family uses 14 again.
        const double bar = bottom + 14 + 8 * (familyIndex % 4);
        // Starting both ends at the anchor makes the bar reach it even if all the children lie to
        // one side.
        double from = anchor, to = anchor;
        for (int c : f.children) {
          // The line meets the child's own box, not the middle of a row widened by spouses.
          const double cx = left(c) + kW / 2;
          from = std::min(from, cx);
          to = std::max(to, cx);
        }
        std::string d = "M" + Num(anchor) + " " + Num(bottom) + "V" + Num(bar) + "M" +
                        Num(from) + " " + Num(bar) + "H" + Num(to);
        for (int c : f.children) {
          d += "M" + Num(left(c) + kW / 2) + " " + Num(bar) + "V" + Num(yOf(c));
        }
        picture.Add(Line(d));
      }
      ++familyIndex;
    }
  }
  for (size_t v = 0; v < count; ++v) {
    const kscrib::DescendantNode& n = tree.nodes[v];
    BoxText t = labels(n.person);
    if (n.repeat) {
      t.line1 = "also shown above";
      t.line2 = t.years;
      if (!text.inlined || t.href.empty()) {
        t.href = "#d" + std::to_string(firstNode[n.person]);
      }
    }
    picture.Add(PersonBox(left(v), yOf(v), kW, kH, t, "d" + std::to_string(v),
                          BoxStyle{n.repeat, v == 0}));
    int spouse = 0;
    for (const kscrib::DescendantFamily& f : n.families) {
      if (f.spouse == 0) continue;
      BoxText s = labels(f.spouse);
      s.line1 = family(f);
      s.line2 = s.years;
      ++spouse;
      // Spouse boxes get no id, because repeated persons link to the "d" boxes only.
      picture.Add(PersonBox(left(v) + spouse * (kW + kSpouseGap), yOf(v), kW, kH, s, "",
                            BoxStyle{}));
    }
  }
  return picture.Finish();
}

// Draws a half disc with the first person in the centre and one ring per generation. The ring of
// generation g is split into 2^(g-1) equal sectors, from the left end round to the right.
std::string FanSvg(const std::vector<AncestorSlot>& slots, int generations,
                   const BoxLabels& labels, const PictureText& text) {
  generations = std::clamp(generations, 1, 7);
  constexpr double kCentre = 84;
  auto ringWidth = [](int g) { return g <= 4 ? 72.0 : 96.0; };
  // Indexed by generation from 1, so entry 0 stays unused. The outer radii run 84, 156, 228, 300,
  // 396, 492, 588.
  std::vector<double> inner(generations + 2, 0), outer(generations + 2, 0);
  outer[1] = kCentre;
  for (int g = 2; g <= generations; ++g) {
    inner[g] = outer[g - 1];
    outer[g] = inner[g] + ringWidth(g);
  }
  const double radius = outer[generations];
  const double cx = kMargin + radius, cy = kMargin + kHeading + radius;
  Picture picture(2 * (kMargin + radius), cy + 12 + kMargin, text);
  // Angles run anticlockwise from the right, while y grows downwards in SVG, hence the minus
  // before the sine.
  auto point = [&](double r, double a) {
    return Num(cx + r * std::cos(a)) + " " + Num(cy - r * std::sin(a));
  };
  std::string defs;
  std::string body;
  for (const AncestorSlot& slot : slots) {
    const int g = kscrib::GenerationOf(slot.number);
    if (g > generations) continue;
    BoxText t = labels(slot.person);
    const std::string cls =
        std::string("sector") + (slot.Repeat() ? " repeat" : "") + (g == 1 ? " root" : "");
    body += "<g class=\"" + cls + "\">" + LinkOpen(t.href);
    if (g == 1) {
      body += "<path d=\"M" + point(kCentre, kPi) + "A" + Num(kCentre) + " " + Num(kCentre) +
              " 0 0 1 " + point(kCentre, 0) + "Z\"/>";
      // The name's baseline is 30 above the flat edge, so the room is the half disc's width at
      // that height less 8, about 149.
      const double room = 2 * std::sqrt(kCentre * kCentre - 30.0 * 30.0) - 8;
      const std::string middle = " text-anchor=\"middle\"";
      body += TextLine(cx, cy - 30, kNameSize, t.name, room, true, middle);
      body += TextLine(cx, cy - 14, kLineSize, t.years, room, false, middle);
      body += LinkClose(t.href) + "</g>\n";
      continue;
    }
    const double count = std::ldexp(1.0, g - 1);
    const double span = kPi / count;
    // Number 5 is in generation 3 with 4 sectors of 45 degrees, so its index is 1 and it spans 135
    // down to 90 degrees.
    const double index = slot.number - count;
    const double a1 = kPi - index * span, a2 = a1 - span;
    const double ri = inner[g], ro = outer[g];
    body += "<path d=\"M" + point(ro, a1) + "A" + Num(ro) + " " + Num(ro) + " 0 0 1 " +
            point(ro, a2) + "L" + point(ri, a2) + "A" + Num(ri) + " " + Num(ri) + " 0 0 0 " +
            point(ri, a1) + "Z\"/>";
    const double mid = (ri + ro) / 2;
    // Text follows the ring if the sector is at least as long as it is deep. Generation 4 is about
    // 104 long and 72 deep and passes; generation 5 is about 68 by 96 and does not.
    if (span * mid >= ro - ri) {
      // Along the ring: the name on an arc above the middle, the years on one below.
      const std::string id = "f" + std::to_string(slot.number);
      const double rName = mid + 5, rYears = mid - 11;
      defs += "<path id=\"" + id + "n\" d=\"M" + point(rName, a1) + "A" + Num(rName) + " " +
              Num(rName) + " 0 0 1 " + point(rName, a2) + "\"/>";
      defs += "<path id=\"" + id + "y\" d=\"M" + point(rYears, a1) + "A" + Num(rYears) + " " +
              Num(rYears) + " 0 0 1 " + point(rYears, a2) + "\"/>";
      auto along = [&](const std::string& path, double r, double size, const std::string& s,
                       bool bold) {
        // The room is the arc length at the text's own radius less 10. For a name in generation 4
        // that is 0.393 * 269 - 10, about 96.
        const double room = span * r - 10;
        const std::string fitted = FitText(s, room, bold ? size * kBold : size);
        if (fitted.empty()) return std::string();
        return "<text font-size=\"" + Num(size) + "\"" + (bold ? " font-weight=\"bold\"" : "") +
               " text-anchor=\"middle\" data-room=\"" + Num(room) + "\"><textPath href=\"#" +
               path + "\" startOffset=\"50%\">" + Escaped(fitted) + "</textPath></text>";
      };
      body += along(id + "n", rName, g <= 3 ? kNameSize : 10, t.name, true);
      body += along(id + "y", rYears, kLineSize, t.years, false);
    } else {
      // Across the ring, along the radius, upright on both halves: the name alone.
      const double a = (a1 + a2) / 2;
      // Rotation is clockwise in SVG, so the angle is negated. On the left half another 180 keeps
      // the text from standing on its head: 135 degrees gives 45, and 45 gives -45.
      const double degrees = -a * 180 / kPi + (a > kPi / 2 ? 180 : 0);
      const double size = std::min(10.0, span * ri * 0.8);
      const double room = ro - ri - 10;
      // The 0.35 of the size lowers the baseline so that the letters are centred on the radius;
      // the rotation is about the point on the radius itself.
      body += TextLine(cx + mid * std::cos(a), cy - mid * std::sin(a) + size * 0.35, size,
                       t.name, room, false,
                       " text-anchor=\"middle\" transform=\"rotate(" + Num(degrees) + " " +
                           Num(cx + mid * std::cos(a)) + " " + Num(cy - mid * std::sin(a)) +
                           ")\"");
    }
    body += LinkClose(t.href) + "</g>\n";
  }
  if (!defs.empty()) picture.Add("<defs>" + defs + "</defs>\n");
  picture.Add(body);
  return picture.Finish();
}

// Draws one panel per relationship, one below the other: the shared ancestors on top, a column
// down to each of the two persons, and the caption in words.
std::string RelationshipSvg(const std::vector<RelationshipPanel>& panels,
                            const BoxLabels& labels, const PictureText& text) {
  constexpr double kW = 230, kH = 44, kColumnGap = 60, kRowGap = 26, kCaption = 62;
  constexpr double kPanelGap = 30;
  const double panelWidth = 2 * kW + kColumnGap;
  double height = kMargin + kHeading;
  for (const RelationshipPanel& p : panels) {
    const size_t rows = 1 + std::max(p.lineA.size(), p.lineB.size());
    height += rows * (kH + kRowGap) + kCaption + kPanelGap;
  }
  if (panels.empty()) height += 30;
  Picture picture(panelWidth + 2 * kMargin, height + kMargin, text);
  double y = kMargin + kHeading;
  if (panels.empty()) {
    picture.Add(TextLine(kMargin, y + 14, kNameSize, "No blood relationship found.", panelWidth) +
                "\n");
  }
  for (const RelationshipPanel& p : panels) {
    const double x0 = kMargin;
    // The formula covers none, one or two top boxes. Two take 470 of the 520, which leaves 25 at
    // each side.
    const double topWidth = p.top.size() * kW + (p.top.size() > 1 ? 10 : 0);
    const double topX = x0 + (panelWidth - topWidth) / 2;
    std::string boxes, lines;
    for (size_t k = 0; k < p.top.size(); ++k) {
      boxes += PersonBox(topX + k * (kW + 10), y, kW, kH, labels(p.top[k]), "", BoxStyle{});
    }
    const double topCentre = topX + topWidth / 2;
    // Links each box to the one above it, the first to the middle of the top row, which lies in
    // the gap when there are two ancestors. The last box of a line is a person being compared and
    // is drawn as a root.
    auto column = [&](const std::vector<int>& line, double x) {
      double from = y + kH;
      double fromX = topCentre;
      for (size_t k = 0; k < line.size(); ++k) {
        const double by = y + (k + 1) * (kH + kRowGap);
        const double cx = x + kW / 2;
        lines += Line("M" + Num(fromX) + " " + Num(from) + "V" + Num(from + kRowGap / 2) + "H" +
                      Num(cx) + "V" + Num(by));
        boxes += PersonBox(x, by, kW, kH, labels(line[k]), "", BoxStyle{false, k + 1 == line.size()});
        from = by + kH;
        fromX = cx;
      }
    };
    column(p.lineA, x0);
    column(p.lineB, x0 + kW + kColumnGap);
    picture.Add(lines + boxes);
    const size_t rows = 1 + std::max(p.lineA.size(), p.lineB.size());
    double cyc = y + rows * (kH + kRowGap) + 4;
    // An empty line means that this person is the ancestor at the top, so the name comes from
    // there.
    const int a = p.lineA.empty() ? (p.top.empty() ? 0 : p.top[0]) : p.lineA.back();
    const int b = p.lineB.empty() ? (p.top.empty() ? 0 : p.top[0]) : p.lineB.back();
    const std::string words[3] = {labels(a).name + " is the", p.caption + " of",
                                  labels(b).name};
    for (int k = 0; k < 3; ++k) {
      picture.Add(TextLine(x0, cyc + 14 * (k + 1), k == 1 ? kNameSize : kLineSize + 0.5, words[k],
                           panelWidth, k == 1) +
                  "\n");
    }
    // Must add the same amount per panel as the height sum above, or the last panels run out of
    // the picture.
    y += rows * (kH + kRowGap) + kCaption + kPanelGap;
  }
  return picture.Finish();
}

}  // namespace kscrutil
