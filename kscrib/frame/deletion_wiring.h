// The family display (F4), the alternate display (F7, Shift-F7) and the deletion of a person
// (the person screen's D) over the open database: the marriages and parent records they work
// on, RemovePerson with the event records, and the person screen they show persons on.
#pragma once

#include <functional>

#include "kscrib/family/alternate_display.h"
#include "kscrib/family/family_display.h"
#include "kscrib/frame/event_wiring.h"
#include "kscrib/frame/person_deletion.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/storage/storage.h"

namespace kscrib {

struct DeletionWiring {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  HotKeys& hotKeys;
  Storage& storage;
  const DateSettings& dateSettings;
  Persons& persons;
  TextDateStore& textDates;
  // The family records of the open database.
  const FamilyFiles& familyFiles;
  Marriages& marriages;
  ParentRecords& parents;
  EventParts& events;
  Finding& find;               // Find, which is not this part's
  PersonScreen& personScreen;  // only used once a key arrives
};

class DeletionParts : public Finding {
 public:
  explicit DeletionParts(const DeletionWiring& w);

  // Find and the lists are the family forms'; this part adds Delete.
  int Find(uint8_t& key) override { return find_.Find(key); }
  void DeletePerson(uint8_t& key) override;
  int StepList(BrowseOrder order, bool forward, bool& empty) override {
    return find_.StepList(order, forward, empty);
  }
  void KeepListInLine(BrowseOrder order, int shown) override {
    find_.KeepListInLine(order, shown);
  }
  void DrawLocationMarks(int shown) override { find_.DrawLocationMarks(shown); }
  // F4; the code becomes the no-op code.
  void FamilyDisplayKey(uint8_t& code) { display_.Run(code); }
  // F7 and Shift-F7; the code becomes the no-op code.
  void AlternateDisplayKey(uint8_t& code) { alternate_.Run(code); }
  AlternateDisplay& alternate() { return alternate_; }
  // The history note file of a removed person goes with it (the notes editor's).
  void SetHistoryFileDelete(std::function<void(int)> erase) { historyDelete_ = std::move(erase); }

 private:
  Storage& storage_;
  Finding& find_;
  PersonScreen& personScreen_;
  Prompts prompts_;
  FamilyDisplay display_;
  AlternateDisplay alternate_;
  std::function<void(int)> historyDelete_;
  PersonRemoval removal_;
  PersonDeletion deletion_;
};

}  // namespace kscrib
