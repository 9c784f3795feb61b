#include "kscrib/frame/day_files.h"

#include "kscrib/text/text.h"

namespace kscrib {

std::string TodayStem(const platform::DateTime& now) {
  std::string year = NumberToText(now.year % 100);
  if (year.size() < 2) year = "0" + year;
  return NumberToText(now.day) + MonthNameCaps(now.month) + year;
}

std::string ShortenedPath(const std::string& dataDirectory) {
  std::string path = dataDirectory;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.size() > 44) path = path.substr(0, 19) + " ... " + path.substr(path.size() - 20);
  return path;
}

std::string FitToRow(const std::string& name) {
  return name.size() <= 80 ? name : ShortenedPath(name);
}

}  // namespace kscrib
