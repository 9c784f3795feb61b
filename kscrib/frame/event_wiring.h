// The event records and forms over the open database, and the person screen's services of
// them: the pop-up forms (christening, burial), the christening date, will line and cemetery
// it shows, the ordinance fields and panel. The Alt keys of the forms are bound in the
// dispatcher's table (Frame::BindGlobalKeys) and run over the person being edited.
#pragma once

#include <functional>

#include "kscrib/entry/prompts.h"
#include "kscrib/events/event_screens.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

// What the event parts are built over.
struct EventWiring {
  Catalogue& catalogue;
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  HotKeys& hotKeys;
  EntryContext& entry;
  FrameContext& context;
  Settings& settings;
  const DateSettings& dateSettings;
  Persons& persons;
  TextLinePools& pools;
  TextLineFields& fields;
  RecordFile& lineFile;    // PNOTES.DAT
  RecordFile& countyFile;  // COUNTY.DAT
  KeyIndex& lineIndex;     // PNotes.IXN
  TextDateStore& textDates;
};

class EventParts : public EventForms, public PersonPanels {
 public:
  explicit EventParts(const EventWiring& w);

  EventRecords& records() { return records_; }
  EventScreens& screens() { return screens_; }
  // Runs the form of an Alt key over the person being edited; the code becomes the no-op
  // code.
  void OpenByKey(uint8_t& code, PersonRecord& person, int number);
  // The history notes are written by their own editor; the frame gives its save here.
  void SetHistorySave(std::function<bool(int)> save) { historySave_ = std::move(save); }

  // EventForms
  bool Built(PersonForm form) override;
  void Open(PersonForm form, PersonRecord& person, uint8_t& key) override;
  std::optional<StoredDate> ChristeningDate(int record) override {
    return screens_.ChristeningDate(record);
  }
  bool WillLine(int record, std::string& label, StoredDate& date) override {
    return screens_.WillLine(record, label, date);
  }
  std::string CemeteryName(int record) override { return screens_.CemeteryName(record); }
  bool OrdinancesBuilt() override { return true; }
  void LoadOrdinances(PersonRecord& person) override { screens_.ordinances().Load(person); }
  void EditOrdinanceField(PersonRecord&, int field, uint8_t& key) override {
    screens_.ordinances().EditField(field, key);
  }
  void EndOrdinances(PersonRecord& person) override { screens_.ordinances().Save(person); }
  bool SaveHistoryNotes(int person) override { return historySave_ && historySave_(person); }

  // PersonPanels: the ordinances panel (the history notes peek is the notes editor's).
  void Draw(Panel panel, int person, PersonRecord& record) override;

 private:
  EntryContext& entry_;
  DataFileRecords christenings_, migrations_, deaths_, wills_, ordinances_, sources_;
  IndexFileKeys deathIndex_;
  PoolFamilyLines lines_;
  EventRecords records_;
  Prompts prompts_;
  EventScreens screens_;
  std::function<bool(int)> historySave_;
};

}  // namespace kscrib
