// The family display (F4): a person's marriages and children, walked with the arrow keys
// (Left the father, Right the mother, Up the first spouse, Down back one step, Home and End
// back to the first person) with a history of up to 23 persons; and, in delete mode, the
// one showing of the person being deleted with the question whether to delete.
#pragma once

#include <array>
#include <functional>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/family/marriages.h"
#include "kscrib/screen/screen.h"

namespace kscrib {

inline constexpr int kFamilyHistory = 23;

struct FamilyDisplayParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  HotKeys& hotKeys;
  Persons& persons;
  Marriages& marriages;
  const DateSettings& dates;
  TextDateStore& texts;
  // The person screen's working copy of a person, when it is its current person.
  std::function<bool(int person, PersonRecord& record)> workingCopy;
};

class FamilyDisplay {
 public:
  explicit FamilyDisplay(FamilyDisplayParts parts) : p_(std::move(parts)) {}

  // F4; the code becomes the no-op code.
  void Run(uint8_t& code);
  // Delete mode: shows person once and asks; true when the answer is Y.
  bool ConfirmDeletion(int person);

  int HistoryCount() const { return count_; }
  int HistoryEntry(int i) const { return history_[static_cast<size_t>(i)]; }

 private:
  // Shows a person; raise makes it a new history entry, otherwise it replaces the last one.
  // False (and nothing changes) for a number that is not a person in use.
  bool Show(int person, bool raise);
  bool Navigate(uint8_t scan);
  void ShowChildren(int person, int row);

  FamilyDisplayParts p_;
  std::array<int, kFamilyHistory + 1> history_{};  // entries 1..23
  int count_ = 0;
  int father_ = 0, mother_ = 0, firstSpouse_ = 0;
  bool hadMarriages_ = false;
};

}  // namespace kscrib
