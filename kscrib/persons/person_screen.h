// The person screen: one person of PERSONS.DAT with everything that hangs on the record, the
// outer and browse levels, the browse orders, family navigation, the edit form and Add.
//
// Layout (column, row):
//   row 1      insert indicator (2), clock (17), " CHANGES WILL NOT BE STORED " (27),
//              " LOW DISK SPACE " centred, person count (59)
//   rows 2-4   ditto values: surname (10,2,28), given names (48,2,33), birth state (10,3,3),
//              birth county (21,3,20), birth place (10,4,32), death state (48,3,3),
//              death county (59,3,20), death place (48,4,33)
//   row 5      marks C H I M P S W/E at 2 4 6 8 10 12 14, " LINKED RECORD " (3),
//              mode label (31), " Person # " (36) and the number (45), child mark (69)
//   rows 6-17  surname (13,6), sex (79,6), given names (13,7), birth date line (1/13,8),
//              state label, state and county (39/46/57, 8), birth place (13,9), death
//              (rows 10-11 likewise), cemetery (13,12), occupation (13,13), father, mother,
//              spouse with their "?" marks (11/13, 14-16), note (13,17)
//   row 18     the heading of the panel; rows 19-23 the panel; row 24 rule and " + more "
//   row 25     the command line
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "kscrib/dates/date_field.h"
#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/persons/form_moves.h"
#include "kscrib/persons/person_browse.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"
#include "kscrib/settings/settings.h"

namespace kscrib {

class PersonScreen {
 public:
  PersonScreen(Screen& screen, KeyReader& keys, Persons& persons,
               const DateSettings& dateSettings, TextDateStore& textDates,
               Settings& settings, PersonScreenParts services);

  // The whole screen, from entry until the user leaves for the status screen (the code then
  // becomes the no-op code). This is what U on the status screen runs.
  void Run(Key& code);

  // Makes number the current person and draws it with its panel.
  void ShowPerson(int number);
  // Draws another person in the same layout (rows 5-24) as ShowPerson would, or "This person
  // is deleted."; the current person and its record stay as they are.
  void DrawOther(int number);
  // The edit form for the current person; Add uses it for a new one.
  void EditPerson();
  // A family form opened by its Alt key while the person is edited (through the hot-key
  // dispatcher); the marks and the panel are drawn again afterwards.
  void OpenFamilyForm(PersonForm form, Key& code);
  // False when the database is full or the disk nearly so (the screen is then left).
  bool AddPerson();

  int Current() const { return current_; }
  const PersonRecord& Record() const { return record_; }
  // The record being edited, for the forms that change it (the event forms, the history
  // notes); the edit form writes it.
  PersonRecord& EditedRecord() { return record_; }
  // After an event form closed over the edit: the marks, and the birth and death rows (a
  // christening or will shown where the date is empty), except the rows of the field being
  // typed in.
  void AfterEventForm();
  PersonBrowser& browser() { return browser_; }
  // The field the form is on (0 outside the form); for tests of the moves.
  int Field() const { return field_; }

 private:
  // Levels.
  void DrawEntry();
  bool OuterLevel(Key& code);  // false: leave the screen
  void BrowseLevel(Key& code);
  bool HandleBrowseKey(Key code, bool& leave);
  void Step(bool forward, int steps);
  void ShowOther(int number);  // a person reached by a jump, kept in line with the order
  void ShowFound(int number);  // a person found by Find, in the order Find set
  void KeepInLine(int number);
  void AfterFamilyForm();
  void WriteBrowsePrompt();
  void PromptLine(const std::string& text);
  void Dispatch(Key& code);  // a global key, with the panel and order followed afterwards
  void Tell(bool editing);

  // Display.
  void DrawPersonRows();
  void DrawMarks();
  void DrawChildMark();
  void DrawNameRows();
  void DrawEvent(bool birth);
  void DrawState(const std::string& state, int row);
  void DrawLinkedPerson(int number, int row);
  void DrawUncertainMarks();
  void DrawTextLine(TextPool pool, uint16_t ref, int col, int row, int width);
  void DrawDittos();
  void DrawPanel();
  void DrawPanelHeading();
  bool ChildrenPanel(const std::string& key, int leaveOut);
  void GrandparentRow(int person, int row, const char* label);
  void GrandparentRows(int parent, int row, const char* first, const char* second);
  void DrawNotices();
  void DrawModeLabel(const std::string& label);
  void More();

  // Edit form.
  void EditField(int field, Key& code);
  void EditName(bool surname, Key& code);
  void EditSex(Key& code);
  void EditDate(bool birth, Key& code);
  void EditState(bool birth, Key& code);
  void EditLinked(int field, Key& code);
  void Popup(int field, Key& code);
  bool PopupOn(int field) const;
  void CheckNewSurname();
  // The field loop of the edit; ends when a key ends the form.
  void EditFields(Key& code, bool ordinances);
  void EndForm();
  void TellRefusal(AddRefusal refusal);
  void RunAltCommand(Key& code);

  std::string Name(int number, int width);
  int PanelSetting() const { return std::clamp(settings_.options().personPanel, 0, 5); }
  BrowseOrder Order() const { return static_cast<BrowseOrder>(settings_.run().browseOrder & 3); }
  uint8_t Attr(int entry) const { return screen_.Colour(entry); }

  Screen& screen_;
  KeyReader& keys_;
  Persons& persons_;
  const DateSettings& dateSettings_;
  TextDateStore& textDates_;
  Settings& settings_;
  SettingsBlock& dittos_;  // the ditto values live in the settings block
  PersonScreenParts services_;
  PersonBrowser browser_;

  int current_ = 0;
  PersonRecord record_;
  std::string spouseKey_;  // the key of the children panel
  bool justAdded_ = false;
  // A Find through the given-name or location list just succeeded: the next browse prompt
  // ends in "?  ".
  bool listFound_ = false;
  bool refused_ = false;  // an Add was refused: the screen is left
  bool adding_ = false;
  bool linkedNotice_ = false, linkedMarriage_ = false;
  Key pendingAlt_ = code::kNoOp;

  // Edit buffers.
  int field_ = 0;
  std::string surname_, given_, sex_, birthText_, deathText_;
  uint16_t birthTextRecord_ = 0, deathTextRecord_ = 0;
  std::string birthLocation_, deathLocation_;
  IndexedFields before_;
  std::string lastLookedUp_;
};

// The panel headings, 80 characters each.
std::string PanelHeading(int panel);

}  // namespace kscrib
