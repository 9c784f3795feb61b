// Folder kscrib/events/: the event forms (library kscrib_event_forms) sit over the event
// records (kscrib_event_records, event_store.h) and the text-line field.
//
// The kit of the event forms: the rows a form saves and draws its template over, the mark
// that tells the dispatcher an event form is open, the fields (text, text line, date, state
// with its location label), the moves between fields, the ditto display at the top of the
// person screen, and the key a form hands back to the person editor. Every form works on the
// person record being edited, passed by reference; the person editor writes it afterwards.
//
// SingleRecordForm is the menu of the forms with one record per person (christening,
// immigration, will): "A)dd" or "E)dit, D)elete", the editor, the location bit moved to
// where the record now is, and the leave keys Q, Esc, F10, Up and Down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/events/event_store.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"
#include "kscrib/settings/settings.h"
#include "kscrib/textlines/text_line_field.h"

namespace kscrib {

struct EventFormParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  TextLineFields& lineFields;
  RecordFile& linePool;    // PNOTES.DAT
  RecordFile& countyPool;  // COUNTY.DAT
  TextDateStore& textDates;
  const DateSettings& dateSettings;
  Settings& settings;
  EventRecords& records;
  bool& subFormMark;  // set while a form is open: the person screen's Alt keys wait
  EntryContext& entry;  // the line editor's state (the source list keeps blanks)
};

// Where a form was opened from: its Alt key, or the person editor passing its pop-up point.
enum class OpenedBy { kAltKey, kPopup };

class EventFormKit {
 public:
  explicit EventFormKit(const EventFormParts& parts) : p_(parts) {}

 protected:
  // Saves rows top..bottom and the window, draws rows of template cells over them (from
  // templ, which holds (bottom - top + 1) rows), makes them the window and sets the mark.
  void OpenRows(int top, int bottom, const uint8_t* templ);
  // Draws the template again over rows from..to of the form (screen rows).
  void RedrawTemplate(int from, int to);
  // Puts the rows and the window back and clears the mark.
  void CloseRows();

  // The fields; each leaves the key that ended it in key.
  void EditText(std::string& text, std::string& ditto, int max, int col, int row, uint8_t& key);
  void EditLine(PoolKind kind, uint16_t& ref, std::string& ditto, int col, int row, uint8_t& key);
  void ShowLine(PoolKind kind, uint16_t ref, int col, int row);
  void EditDate(StoredDate& date, std::string& ditto, int col, int row, uint8_t& key);
  void ShowDate(const StoredDate& date, int col, int row);
  // The state code 7 columns after its location label at labelCol.
  void EditState(std::string& state, std::string& ditto, int labelCol, int row, uint8_t& key);
  void ShowState(const std::string& state, int labelCol, int row);
  void ShowDitto(const std::string& value, int col, int row, int width);
  void Blank(int col, int row, int width);
  // Text in colour entry 1 (no cursor move).
  void Write(const std::string& text, int col, int row);

  // Y or N at a prompt; true for Y.
  bool YesNo(const std::string& question, int col, int row);
  // The pop-up setting screen of a form: the message in rows 11-13 until a key other than
  // flipKey; flipKey flips the setting. The key becomes the no-op code.
  void PopupSetting(const std::string& what, const std::string& after, uint8_t flipKey,
                    AutoForm form, uint8_t& key);
  // One of the person screen's row-5 marks.
  void Mark(bool on, const std::string& text, int col);

  // The field after the key that ended field (1..last): Enter and Down the next one (after
  // the last, 1), Up the previous one (before 1, the last), PgDn the last, PgUp 1.
  static int NextField(int field, uint8_t key, int last);
  // The key a form hands back: the no-op code when opened by its Alt key; opened by the
  // pop-up, a leaving Q, Esc or F10 becomes the key that led in, Up and Down stay.
  static uint8_t HandBack(uint8_t key, OpenedBy by, uint8_t ledIn);
  static bool EndsEditor(int field, uint8_t key, int last);

  uint8_t Attr(int entry) const { return p_.screen.Colour(entry); }
  SettingsBlock& dittos() { return p_.settings.block(); }

  EventFormParts p_;

 private:
  int top_ = 0, bottom_ = 0;
  const uint8_t* templ_ = nullptr;
  std::vector<uint8_t> saved_;
  WindowRect window_{};
};

class SingleRecordForm : protected EventFormKit {
 public:
  explicit SingleRecordForm(const EventFormParts& parts) : EventFormKit(parts) {}
  virtual ~SingleRecordForm() = default;

  // Shows and edits the person's record; key leads in and out (HandBack).
  void Run(PersonRecord& person, int number, uint8_t& key, OpenedBy by);

 protected:
  struct Shape {
    int top, bottom;        // the form's rows
    const uint8_t* templ;   // their template cells
    int promptRow;
    int lastField;
    int fieldTop, fieldBottom;  // the rows redrawn after a delete
    const char* deleteQuestion;
  };
  virtual Shape FormShape() = 0;
  // The person's reference to the record.
  virtual int16_t& Reference(PersonRecord& person) = 0;
  // Reads the checked record into the form; false when there is none.
  virtual bool Load(int record, int person) = 0;
  virtual void Clear() = 0;
  virtual void Show() = 0;
  virtual void EditField(int field, uint8_t& key) = 0;
  virtual void SetPerson(int person) = 0;
  // The location keys of the record with their bits: (key, bit) pairs.
  virtual std::vector<std::pair<std::string, int>> Locations() = 0;
  virtual int Store(int record) = 0;
  virtual void Delete(int16_t& reference, int person) = 0;
  // A key of the form's own at its menu (Alt-C in the christening form).
  virtual void OwnKey(uint8_t& key) { key = code::kNoOp; }
  // After the rows are drawn; before they are put back, and after (the row-5 mark).
  virtual void AfterOpen() {}
  virtual void BeforeClose() {}
  virtual void AfterClose(const PersonRecord& person) = 0;

 private:
  void RunEditor(int person);
  std::vector<std::pair<std::string, int>> remembered_;
};

}  // namespace kscrib
