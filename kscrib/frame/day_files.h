// Names the program builds from the date and the data directory.
#pragma once

#include <string>

#include "platform/clock.h"

namespace kscrib {

// The stem of the day's output files: day without leading zero, month in capitals, the last
// two digits of the year (8 July 1946 gives 8JUL46).
std::string TodayStem(const platform::DateTime& now);

// The data directory as the status screen shows it: in code page 437 (the host's UTF-8 names
// letter for letter, '?' for a letter the code page lacks), without trailing separators, and
// cut to its first 19 and last 20 characters around " ... " when longer than 44.
std::string ShortenedPath(const std::string& dataDirectory);

// A host name for a row of its own, in code page 437: whole when it fits in 80 columns,
// shortened otherwise.
std::string FitToRow(const std::string& name);

}  // namespace kscrib
