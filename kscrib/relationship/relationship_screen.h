// The relationship screen (Alt-F7): the user picks two persons, the lineage comparison runs,
// and the result says in words how the first person is related to the second, one line per
// distinct relationship.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/persons/ancestry.h"
#include "kscrib/relationship/lineage.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

struct RelationshipScreenParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  PedigreeSource& pedigree;
  RecordSort& sort;
  // The stored name of a person in use.
  std::function<std::string(int number)> nameOf;
};

class RelationshipScreen {
 public:
  explicit RelationshipScreen(RelationshipScreenParts parts) : p_(std::move(parts)) {}

  // Runs until a leave key at the screen's prompt; then the screen and window are put back
  // and the key is the no-op code.
  void Run(Key& key);

 private:
  // "Select first " / "Select other ": false when the number is not a person in use.
  bool SelectPerson(const char* label, int row, int& number);
  void CompareAndShow(int person1, int person2);
  // The cancel check of the collection: true when the user answers Y.
  bool CancelWanted();
  void ShowResult(const LineageResult& result, int person1, int person2);
  void ClearFrom(int col, int row);
  uint8_t Attr(int entry) const { return p_.screen.Colour(entry); }

  RelationshipScreenParts p_;
};

}  // namespace kscrib
