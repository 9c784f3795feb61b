// Text for SVG and HTML: escaping, and the width a line of text takes in the charts' font,
// so that every box's text can be cut to its box with an ellipsis before a browser sees it.
#pragma once

#include <string>
#include <string_view>

namespace kscrutil {

// & < > " ' as character references: safe in element content and in quoted attributes of
// both XML and HTML.
std::string Escaped(std::string_view utf8);

// The width of text in the charts' font (DejaVu Sans or a narrower one) at size px, a little
// more than it takes rather than less.
double TextWidth(std::string_view utf8, double size);

// The text cut at a character so that it and "…" take at most width; the whole text when it
// fits; empty when not even the ellipsis fits.
std::string FitText(std::string_view utf8, double width, double size);

}  // namespace kscrutil
