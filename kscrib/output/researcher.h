// The researcher line of the printed charts: "From: " + name + ", " + additional text, kept
// in record 3 of KSCRIB.BIN as name, separator (character 0), additional text; and the
// researcher screen (R on the status screen) that edits it.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/output/output_channel.h"

namespace kscrib {

inline constexpr char kResearcherSeparator = '\0';

struct ResearcherText {
  std::string name;
  std::string additional;
};

// The record split at the separator; without one the whole record is the additional text.
ResearcherText SplitResearcher(const std::string& record);
std::string JoinResearcher(const ResearcherText& text);  // cut to 127 characters

// The two parts the charts print, built from the record.
struct ResearcherLine {
  std::string namePart;        // "From: " + name + ", ", or empty
  std::string additionalPart;  // the additional text ("From: " + it when there is no name)

  static ResearcherLine FromRecord(const std::string& record);
  // The margin in blanks and the name part; the additional part follows on the same line
  // when it fits in the normal width, otherwise on the next line 6 columns further in.
  void Print(OutputChannel& channel, int width, int margin) const;
};

// The researcher screen. line is rebuilt when the text was changed and written back.
void ResearcherScreen(KeyReader& keys, Prompts& prompts, HotKeys& hotKeys, LineEditor& editor,
                      Settings& settings, FileOpener& opener, ResearcherLine& line,
                      Key& code);

}  // namespace kscrib
