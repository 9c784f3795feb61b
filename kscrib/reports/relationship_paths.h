// The ways two persons are related, each with the common ancestors it goes through and the
// two lines of descent from them: the lineage comparison names the relationships, and the
// ancestors of both persons, every path followed, give a pair of lines for each.
#pragma once

#include <string>
#include <vector>

#include "kscrib/relationship/lineage.h"
#include "kscrib/relationship/record_sort.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/reports/report_source.h"

namespace kscrib {

struct RelationshipPath {
  std::vector<int> top;           // the common ancestor, or the ancestral couple (father first)
  std::vector<int> lineA, lineB;  // from the generation below top down to A and to B
  RelationshipWords words;        // how A is related to B
};

struct RelationshipPaths {
  LineageOutcome outcome = LineageOutcome::kNoRelationship;
  int sortCode = sort_code::kOk;
  std::vector<RelationshipPath> paths;  // one per relationship named, closest first
};

RelationshipPaths FindRelationshipPaths(ReportSource& source, RecordSort& sort, int a, int b);

}  // namespace kscrib
