// Reads arbitrary bytes as a GEDCOM file and puts every value through the code page 437
// text, the date grammar and the place split, both ways. Never a crash or a hang; a refused
// file keeps no records; a text date holds at most 23 characters, a county 20 and a place 60;
// a standard date comes back from its export in the same three bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/gedcom/gedcom_reader.h"

namespace {

using namespace kscrutil;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Values(const GedcomNode& node) {
  std::vector<TextChange> changes;
  const std::string text = Utf8ToCp437(node.value, &changes);
  GedcomDateImport date = ImportGedcomDate(text);
  if (date.kind == GedcomDateKind::kText) {
    Check(!date.text.empty() && date.text.size() <= 23);
  } else if (date.kind == GedcomDateKind::kStandard) {
    GedcomDateImport back = ImportGedcomDate(ExportGedcomDate(date.date, ""));
    Check(back.kind == GedcomDateKind::kStandard && back.date == date.date);
  }
  PlaceFields place = SplitGedcomPlace(text);
  Check(place.county.size() <= kMaxCountyText && place.place.size() <= kMaxPlaceText);
  (void)JoinGedcomPlace(place.state, place.county, place.place);
  for (const GedcomNode& child : node.children) Values(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GedcomReadResult result = ReadGedcom(bytes);
  if (!result.ok) {
    Check(result.file.records.empty());
    return 0;
  }
  for (const GedcomNode& record : result.file.records) Values(record);
  return 0;
}
