// The source list: a boxed full-screen list of up to 21 citations of the person being
// edited, each a type (1..8, the fact it supports) and a line of text. Row r of the list
// is screen row r + 2 with two fields: 2r the type (column 5), 2r + 1 the text (column 18).
// The citations are stored when the list closes, and only when something changed.
#pragma once

#include <array>

#include "kscrib/events/event_form.h"

namespace kscrib {

class SourceList : protected EventFormKit {
 public:
  explicit SourceList(const EventFormParts& parts) : EventFormKit(parts) {}

  // The key becomes the no-op code.
  void Run(PersonRecord& person, Key& key);

 private:
  void Draw();
  void ShowRow(int r);
  void EditType(int r, Key& key);
  void EditText(int r, Key& key);
  int NextFreeTextField() const { return 2 * nextFree_ + 1; }

  std::array<Citation, kMaxCitations + 1> rows_{};  // rows 1..21
  int nextFree_ = 1;
  bool changed_ = false;
  std::string textDitto_;  // one ditto for every row, for the whole run
};

}  // namespace kscrib
