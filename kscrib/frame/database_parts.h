// The screens' objects over the open database object: the text-line fields, the search
// lists, the family and event forms, the displays and deletion, and the person screen with
// the services it is wired to. Built after the database is opened and dropped before it is
// closed.
//
// Names: a ...Parts is the bundle of references an object is built with; a ...Services owns
// the objects it builds over them.
#pragma once

#include "kscrib/database/database.h"
#include "kscrib/family/family_services.h"
#include "kscrib/frame/deletion_wiring.h"
#include "kscrib/frame/event_wiring.h"
#include "kscrib/frame/notes_wiring.h"
#include "kscrib/frame/person_wiring.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/textlines/text_line_field.h"
#include "platform/machine.h"

namespace kscrib {

// The person screen's panels: the history notes peek is the notes editor's, the others the
// event records'.
class PersonScreenPanels : public PersonPanels {
 public:
  PersonScreenPanels(PersonPanels& notes, PersonPanels& events) : notes_(notes), events_(events) {}
  void Draw(Panel panel, int person, PersonRecord& record) override {
    (panel == Panel::kHistoryPeek ? notes_ : events_).Draw(panel, person, record);
  }

 private:
  PersonPanels& notes_;
  PersonPanels& events_;
};

// What the database services are built over: the program's objects that live longer than
// the database.
struct DatabaseServiceParts {
  platform::Machine& machine;
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  EntryContext& entry;
  FrameContext& context;
  HotKeys& hotKeys;
  Storage& storage;
  Settings& settings;
  const DateSettings& dateSettings;
  const std::string& dataDirectory;
  HistoryNotes& notes;
  FileOpener& opener;
};

class DatabaseServices {
 public:
  DatabaseServices(Catalogue& catalogue, Database& database, const DatabaseServiceParts& w);

  Database& database() { return database_; }
  Persons& persons() { return database_.persons(); }
  PersonScreen& personScreen() { return personScreen_; }
  FamilyServices& family() { return family_; }
  Marriages& marriages() { return database_.marriages(); }
  ParentRecords& parents() { return database_.parents(); }
  SearchLists& searchLists() { return lists_; }
  EventServices& events() { return events_; }
  DeletionServices& deletion() { return deletion_; }
  // The form of an event's Alt key over the person being edited (code becomes the no-op).
  void OpenEventForm(Key& code) {
    events_.OpenByKey(code, personScreen_.EditedRecord(), personScreen_.Current());
    personScreen_.AfterEventForm();
  }

 private:
  Database& database_;
  TextLineFields fields_;
  FramePersonEntry entry_;
  PoolTextLines lines_;
  NotesServices notes_;  // the history notes' part of the event forms, and the peek panel
  PersonScreenPanels panels_{notes_, events_};
  // The search lists and Find.
  CatalogueSearchScratch scratch_;
  SearchLists lists_;
  FamilyServices family_;
  // The event forms, and the displays and deletion over the family records.
  EventServices events_;
  DeletionServices deletion_;
  PersonScreen personScreen_;
};

}  // namespace kscrib
