// Any typed text: the parser neither crashes nor hangs, and every standard date it makes
// comes back from its edit form unchanged in every display format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kscrib/dates/format_date.h"
#include "kscrib/dates/parse_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kscrib;
  if (size > 40) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  DateSettings s;
  s.today = {1946, 7, 8};
  ParsedDate p = ParseDate(text, s);
  if (!p.standard) return 0;
  DateFields f = DecodeDate(p.date);
  for (int format = 0; format < kDateFormatCount; ++format) {
    if (f.year < 1000 && (format == 6 || format == 7)) continue;
    DateSettings fs = s;
    fs.displayFormat = format;
    fs.numericSeparator = DefaultNumericSeparator(format);
    std::string edit = FormatStandardDate(p.date, DateMode::kEdit, fs);
    ParsedDate back = ParseDate(edit, s);
    if (!back.standard || !(back.date == p.date)) abort();
    if (FormatStandardDate(p.date, DateMode::kFull, fs).size() > kMaxDateText) abort();
  }
  return 0;
}
