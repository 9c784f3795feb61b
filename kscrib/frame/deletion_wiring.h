// The family display (F4), the alternate display (F7, Shift-F7) and the deletion of a person
// (the person screen's D) over the open database: the marriages they show, the database's
// removal of a person, and the person screen they show persons on.
#pragma once

#include <functional>

#include "kscrib/database/database.h"
#include "kscrib/family/alternate_display.h"
#include "kscrib/family/family_display.h"
#include "kscrib/frame/event_wiring.h"
#include "kscrib/frame/person_deletion.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/storage/storage.h"

namespace kscrib {

struct DeletionServiceParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  HotKeys& hotKeys;
  Storage& storage;
  const DateSettings& dateSettings;
  Database& database;
  Finding& find;               // Find, which is not this part's
  PersonScreen& personScreen;  // only used once a key arrives
};

class DeletionServices : public Finding {
 public:
  explicit DeletionServices(const DeletionServiceParts& w);

  // Find and the lists are the family forms'; this part adds Delete.
  int Find(Key& key) override { return find_.Find(key); }
  void DeletePerson(Key& key) override;
  int StepList(BrowseOrder order, bool forward, bool& empty) override {
    return find_.StepList(order, forward, empty);
  }
  void KeepListInLine(BrowseOrder order, int shown) override {
    find_.KeepListInLine(order, shown);
  }
  void DrawLocationMarks(int shown) override { find_.DrawLocationMarks(shown); }
  // F4; the code becomes the no-op code.
  void FamilyDisplayKey(Key& code) { display_.Run(code); }
  // F7 and Shift-F7; the code becomes the no-op code.
  void AlternateDisplayKey(Key& code) { alternate_.Run(code); }
  AlternateDisplay& alternate() { return alternate_; }

 private:
  Storage& storage_;
  Finding& find_;
  PersonScreen& personScreen_;
  Prompts prompts_;
  FamilyDisplay display_;
  AlternateDisplay alternate_;
  PersonDeletion deletion_;
};

}  // namespace kscrib
