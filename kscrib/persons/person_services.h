// What the person screen takes from the rest of the program, as a few small interfaces that
// the frame wires once: the entry services (line editor, hot keys, lock, screen state), the
// text lines, the event forms, the family forms, the panels of other subsystems and finding.
// The forms get the person record being edited by reference, so an event form reads and
// changes it without including the person screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kscrib/dates/stored_date.h"
#include "kscrib/persons/person_browse.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/persons/persons.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

// The two text-line pools.
enum class TextPool { kLines = 0, kCounties = 1 };

// Panel settings 0..5.
enum class Panel { kMarriages = 0, kChildren = 1, kSiblings = 2, kGrandparents = 3,
                   kHistoryPeek = 4, kOrdinances = 5 };

// The forms over the person edit form: the pop-ups of its fields (child order, christening,
// burial, marriage) and the family forms reached by Alt keys only (parent records, tags).
enum class PersonForm { kChildOrder, kChristening, kBurial, kMarriage, kParentRecords, kTags };

// The line editor, the hot-key dispatcher and the state the person screen shares with them.
class PersonEntry {
 public:
  virtual ~PersonEntry() = default;
  // Edits text in place with its ditto, maximum length, place, terminating keys, key
  // variable and numeric flag.
  virtual void EditField(std::string& text, std::string& ditto, int max, int col, int row,
                         const KeySet& exits, Key& key, bool numeric) = 0;
  // Extended keys arrive as their translated scan code (after the 0 has been read),
  // Ctrl-letters as 191..218. May change the code.
  virtual void DispatchHotKey(Key& code) = 0;
  virtual void ShowInsertIndicator() = 0;
  // Set while the database is locked: nothing is stored.
  virtual bool Locked() = 0;
  // Told the person shown (0 for none) and whether the edit form is open, whenever either
  // changes, so that the dispatcher and the line editor know the screen's state.
  virtual void StateChanged(int current, bool editing) = 0;
  // A command of the person screen has ended (a form, a delete, an add): what it wrote is
  // made complete on the files, so that a run killed from now on loses nothing of it.
  virtual void CommandEnded() = 0;
};

// What a line-pool field does with the line of a field the user empties: release it at
// once, or keep it for the caller, whose edit may yet be discarded.
enum class EmptiedLine { kRelease, kKeep };

// The text-line pools: the text of a reference ("" when none) and the line-pool field.
class TextLines {
 public:
  virtual ~TextLines() = default;
  virtual std::string LineText(TextPool pool, uint16_t ref) = 0;
  virtual void EditTextLine(TextPool pool, uint16_t& ref, std::string& ditto, int col, int row,
                            const KeySet& exits, Key& key,
                            EmptiedLine emptied = EmptiedLine::kRelease) = 0;
};

// The event records a person points at, and their forms (christening, burial, ordinances,
// history notes).
class EventForms {
 public:
  virtual ~EventForms() = default;
  // True for the forms these services run.
  virtual bool Built(PersonForm form) = 0;
  // Runs a pop-up form over the lower part of the screen; the key variable leads in and out.
  virtual void Open(PersonForm form, PersonRecord& person, Key& key) = 0;
  // The date of a CHRISTEN.DAT record; nothing when there is none.
  virtual std::optional<StoredDate> ChristeningDate(int record) = 0;
  // The label and first date of a WILLS.DAT record; false when there is none to show.
  virtual bool WillLine(int record, std::string& label, StoredDate& date) = 0;
  // The cemetery of a DEATHS.DAT record ("" when none).
  virtual std::string CemeteryName(int record) = 0;
  // The ordinance fields 21-28 of the form with panel 5, and the end of such a form;
  // OrdinancesBuilt is true when these services run them.
  virtual bool OrdinancesBuilt() = 0;
  // At the start of an edit with the ordinances panel: the record is read into the fields.
  virtual void LoadOrdinances(PersonRecord&) {}
  virtual void EditOrdinanceField(PersonRecord& person, int field, Key& key) = 0;
  virtual void EndOrdinances(PersonRecord& person) = 0;
  // Runs at the end of the form: writes changed history notes; true when it wrote them.
  virtual bool SaveHistoryNotes(int person) = 0;
};

// Marriages, parent records, child order and tags, and the child keys they share.
class FamilyForms {
 public:
  virtual ~FamilyForms() = default;
  // True for the forms these services run.
  virtual bool Built(PersonForm form) = 0;
  // Runs the form for person (the record being edited) over the person screen; the key
  // variable leads in (the moving key of a pop-up field, else the Alt code) and out.
  virtual void Open(PersonForm form, int person, PersonRecord& record, Key& key) = 0;
  // Marriage lines for a person from a row, at most n; returns true when more exist.
  virtual bool MarriageLines(int person, int row, int n) = 0;
  // The indexes after an edit of person, the child keys kept where a parent record yields
  // the same key. False when these services keep no child keys: the caller re-indexes the
  // person record alone.
  virtual bool Reindex(int person, const IndexedFields& before, const PersonRecord& after) = 0;
  // The Person.IXC key a sibling walk of child starts from ("" when none).
  virtual std::string FamilyKeyOf(int child) = 0;
};

// The panels that other subsystems draw in rows 19-23: the history notes peek and the
// ordinances.
class PersonPanels {
 public:
  virtual ~PersonPanels() = default;
  virtual void Draw(Panel panel, int person, PersonRecord& record) = 0;
};

// Finding and deleting persons, each with the key variable, and the result lists of Find
// that browse orders 2 (given names) and 3 (location) step through.
class Finding {
 public:
  virtual ~Finding() = default;
  // The person found (its browse order set), or 0 with the key the no-op code.
  virtual int Find(Key& key) = 0;
  virtual void DeletePerson(Key& key) = 0;
  // The next or previous person of the order's list; 0 when there is none to go to. empty
  // is set when the list has no entry (the caller beeps and keeps the person).
  virtual int StepList(BrowseOrder order, bool forward, bool& empty) = 0;
  // Puts the list's position on a person shown by other means.
  virtual void KeepListInLine(BrowseOrder order, int shown) = 0;
  // Browsing by location: the events found at the place for the person shown, marked on
  // row 5 (when the list's current entry is that person).
  virtual void DrawLocationMarks(int shown) = 0;
};

// Everything the person screen is given; the references outlive the screen.
struct PersonScreenParts {
  PersonEntry& entry;
  TextLines& lines;
  EventForms& events;
  FamilyForms& family;
  PersonPanels& panels;
  Finding& finding;
};

}  // namespace kscrib
