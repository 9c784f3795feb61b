// kscrutil report KIND ... --format svg: the picture of a chart, made from the chart
// calculations over the report view with the texts of PersonTexts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kscrib/relationship/record_sort.h"
#include "kscrutil/publish/person_text.h"

namespace kscrutil {

// The kinds that have a picture.
bool HasPicture(const std::string& kind);
// The generations a kind draws when none are asked for, and the most it takes.
int DefaultGenerations(const std::string& kind);
int MostGenerations(const std::string& kind);

// The picture of kind for the persons given (each a person in use), generations 0 for the
// default; false with the reason on err.
bool MakePicture(const std::string& kind, const std::vector<int>& persons, int generations,
                 PersonTexts& texts, kscrib::RecordSort& sort, std::string* svg,
                 std::ostream& err);

// The marriage line of a spouse box: "m. date, place", the second date, "divorced".
std::string MarriageLine(PersonTexts& texts, const kscrib::DescendantFamily& family);

}  // namespace kscrutil
