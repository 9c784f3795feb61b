// The objects that work on the open database: the person files and indexes as the person
// module sees them, the persons, the text-line pools, the text dates and the person screen
// with the services it is wired to. Built after the database is opened and dropped before
// it is closed.
#pragma once

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/family/family_services.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/frame/deletion_wiring.h"
#include "kscrib/frame/event_wiring.h"
#include "kscrib/frame/notes_wiring.h"
#include "kscrib/frame/person_wiring.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/textlines/text_line.h"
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

// What the parts are wired to: the program's objects that live longer than the database.
struct DatabaseWiring {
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

class DatabaseParts {
 public:
  DatabaseParts(Catalogue& catalogue, const DatabaseWiring& w);

  Persons& persons() { return persons_; }
  PersonScreen& personScreen() { return personScreen_; }
  FamilyServices& family() { return family_; }
  Marriages& marriages() { return marriages_; }
  ParentRecords& parents() { return parents_; }
  SearchLists& searchLists() { return lists_; }
  EventParts& events() { return events_; }
  DeletionParts& deletion() { return deletion_; }
  // The form of an event's Alt key over the person being edited (code becomes the no-op).
  void OpenEventForm(uint8_t& code) {
    events_.OpenByKey(code, personScreen_.EditedRecord(), personScreen_.Current());
    personScreen_.AfterEventForm();
  }

 private:
  StoragePersonFiles files_;
  Persons persons_;
  DataFileRecords lineFile_, countyFile_;  // PNOTES.DAT, COUNTY.DAT
  IndexFileKeys lineIndex_;                // PNotes.IXN
  TextLinePools pools_;
  TextLineFields fields_;
  CountyTextDates textDates_;
  FramePersonEntry entry_;
  PoolTextLines lines_;
  NotBuiltServices notBuilt_;
  NotesServices notes_;  // the history notes' part of the event forms, and the peek panel
  PersonScreenPanels panels_{notes_, events_};
  // The family records and Find.
  DataFileRecords marriageFile_, christenFile_;  // MARRY.DAT, CHRISTEN.DAT
  IndexFileKeys parentIndex_;                    // Parent.IX#
  PoolFamilyLines familyLines_;
  FamilyFiles familyFiles_;
  Marriages marriages_;
  ParentRecords parents_;
  CatalogueSearchScratch scratch_;
  SearchLists lists_;
  FamilyServices family_;
  // The event forms, and the displays and deletion over the family records above.
  EventParts events_;
  DeletionParts deletion_;
  PersonScreen personScreen_;
};

}  // namespace kscrib
