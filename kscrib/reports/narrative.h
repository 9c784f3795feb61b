// The narrative paragraph: one person's records as a line of prose, word-wrapped to the
// normal page width, the name in emphasis. The printed ahnentafel prints its entries with it
// (numbered), the names list plainly, the family group sheets continue a started line.
//
// The paragraph is built in a buffer of up to 2000 characters holding, besides the text,
// the marks 1 (emphasis on) and 2 (emphasis off), printed as printer control strings 6 and 7.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/reports/report_parts.h"

namespace kscrib {

enum class NarrativeMode {
  kNumbered = 0,   // the number right-aligned in 5 columns; marriages, no parents
  kPlain = 1,      // at the left margin; marriages and parents
  kContinued = 2,  // continues the caller's line; parents, no marriages
};

inline constexpr size_t kNarrativeBuffer = 2000;
inline constexpr char kEmphasisOn = 1, kEmphasisOff = 2;

// The text-building steps on the paragraph buffer.
class NarrativeText {
 public:
  NarrativeText() { text_.reserve(512); }  // most paragraphs fit without growing
  const std::string& text() const { return text_; }
  // The text, handed over.
  std::string Take() { return std::move(text_); }
  // A blank and the piece, when the piece is not empty.
  void AddWithSpace(std::string_view piece);
  void AddPlain(std::string_view piece);
  // "," unless the text ends in ",", ":" or ";".
  void Comma();
  // ";" in place of a final ",", ":" or ";", else appended.
  void Semicolon();
  // Removes a final " (" (an empty parenthesis), else appends ")".
  void CloseParenthesis();
  // AddWithSpace, then Semicolon.
  void Clause(std::string_view piece);
  void DropLast();
  char Last() const { return text_.empty() ? '\0' : text_.back(); }

 private:
  std::string text_;
};

class NarrativeParagraph {
 public:
  explicit NarrativeParagraph(const ChartParts& parts) : p_(parts) {}

  // The paragraph of person, with its marks, before the final stop.
  std::string Build(int person, NarrativeMode mode);
  // Builds and prints the paragraph; returns the lines printed. Only the numbered mode
  // prints number.
  int Print(int person, int32_t number, NarrativeMode mode);

  // A spouse with this person number is left out of the marriage list (the mother printed
  // right after her husband in an ahnentafel). 0 leaves none out.
  int previousFather = 0;

 private:
  std::string Name(int number, int width);
  std::string Date(const StoredDate& date);
  int Wrap(std::string text, int32_t number, NarrativeMode mode);

  ChartParts p_;
};

}  // namespace kscrib
