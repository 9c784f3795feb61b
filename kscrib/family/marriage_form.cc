/*
 * Runs the form that browses and edits one person's marriages. Run reads commands in a loop and
 * passes them to Edit, Add, Delete or a step through the marriage index, with shown_ naming the
 * record on screen and 0 meaning none. Edits are made on a copy: EditFields changes it, then
 * Marriages either stores it or the lines and text dates it gained are given back. Since lookups
 * in Marriages move the index position, the form puts the cursor back on the shown record after a
 * change.
 */
#include "kscrib/family/marriage_form.h"

#include "kscrib/dates/date_field.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kTop = 8, kBottom = 17, kPromptRow = 16;
constexpr char kDouble = '\xCD';

const char kRecordPrompt[] =
    "Select :   E)dit,    N)ext,    P)revious,    A)dd,    D)elete,    Q)uit";
const char kEmptyPrompt[] = "Select :   A)dd,    Q)uit";

}  // namespace

// Copies ten full rows from the same offset of the template buffer, which also wipes the values of
// the record shown before.
void MarriageForm::DrawTemplate() {
  const ScreenBuffer& t = p_.screen.Buf(Buffer::kEventTemplates);
  p_.screen.PutCells(t.data() + Screen::Offset(1, kTop), Screen::Offset(1, kTop),
                     (kBottom - kTop + 1) * 80);
}

// Works on a copy, so the file keeps its own sides until an edit is stored. A record that doesn't
// name the current person comes back unchanged, and a spouse who can't be read counts as having no
// sex given. For a current woman the other person always lands on the husband side.
MarriageRecord MarriageForm::Oriented(const MarriageRecord& m) {
  MarriageRecord o = m;
  const int other = m.SpouseOf(current_);
  if (other == 0) return o;
  PersonRecord r;
  const uint8_t otherSex = p_.persons.Read(other, r) ? r.sex : kSexNotGiven;
  const bool husband = Marriages::CurrentIsHusband(person_.sex, otherSex);
  o.husband = static_cast<int16_t>(husband ? current_ : other);
  o.wife = static_cast<int16_t>(husband ? other : current_);
  return o;
}

void MarriageForm::Show(const MarriageRecord& m) {
  DrawTemplate();
  const uint8_t field = p_.screen.Colour(colour::kField);
  ShowLinkedPerson(p_, m.husband, 14, 9);
  ShowLinkedPerson(p_, m.wife, 14, 10);
  DateFieldEditor dates(p_.screen, p_.textDates, p_.dateSettings, nullptr);
  dates.FormatDateField(m.date, 14, 11);
  dates.FormatDateField(m.secondDate, 46, 11);
  // The blank after "Divorce" makes both words eight characters, so either one fully covers the
  // other.
  p_.screen.WriteText(m.Divorce() ? "Divorce " : "Marriage", 14, 12, field);
  p_.screen.WriteText(StateLabelText(m.state), 39, 12, p_.screen.Colour(7));
  if (StateShownAfterLabel(m.state)) {
    p_.screen.WriteText(Padded(NormaliseStateCode(m.state), 2), 46, 12, field);
  }
  // Reference 0 means no line and is written as blanks over the full width, which clears what
  // stood there.
  const auto line = [&](TextPool pool, uint16_t ref, int col, int row, int width) {
    p_.screen.WriteText(Padded(ref ? p_.lines.LineText(pool, ref) : std::string(), width), col,
                        row, field);
  };
  line(TextPool::kCounties, m.county, 57, 12, 20);
  line(TextPool::kLines, m.place, 14, 13, 60);
  line(TextPool::kLines, m.remark, 14, 14, 60);
}

void MarriageForm::EditDate(StoredDate& date, int col, uint8_t& key) {
  // Both date fields share this ditto, so a date entered in one can be offered in the other.
  std::string& ditto = p_.settings.block().marriageDateDitto;
  DateFieldEditor editor(
      p_.screen, p_.textDates, p_.dateSettings,
      [&](std::string& text, int max, int c, int r, const KeySet& exits, uint8_t& k) {
        p_.editor.EditField(text, ditto, max, c, r, exits, k);
      });
  std::string text = editor.EditText(date);
  // The record's own text date is neither rewritten nor deleted by the field: a changed text
  // goes to a new record, so that a discarded edit leaves the record as it was.
  uint16_t textRecord = 0;
  editor.EditDateField(text, date, textRecord, col, 11, key, FormFieldExits());
}

// Each field leaves its closing key in key, and NextFormField picks the next field from it; 0 ends
// the loop. Nothing is written to MARRY.DAT here, so the caller must afterwards store m or discard
// the edit.
void MarriageForm::EditFields(MarriageRecord& m) {
  SettingsBlock& dittos = p_.settings.block();
  const KeySet exits = FormFieldExits();
  uint8_t key = code::kEnter;
  int field = 1;
  while (field != 0) {
    switch (field) {
      case 1:
      case 2: {
        // A fresh copy for each visit, so nothing done to the ditto reaches person_.
        int ditto = person_.spouse;
        EditLinkedPerson(p_, field == 1 ? m.husband : m.wife, ditto, 14, field == 1 ? 9 : 10, key);
        break;
      }
      case 3: EditDate(m.date, 14, key); break;
      case 4: EditDate(m.secondDate, 46, key); break;
      case 5: {
        // Empty for a marriage, so that a typed "D" makes a divorce at once.
        std::string kind = m.Divorce() ? "D" : "";
        std::string ditto = kind;
        p_.editor.EditField(kind, ditto, 1, 14, 12, exits, key);
        // Anything other than "D", including an emptied field, makes the record a marriage.
        m.kind = UpperCase(kind) == "D" ? kDivorceKind : kMarriageKind;
        p_.screen.WriteText(m.Divorce() ? "Divorce " : "Marriage", 14, 12,
                            p_.screen.Colour(colour::kField));
        break;
      }
      case 6: {
        std::string state = m.state;
        p_.editor.EditField(state, dittos.placeStateDitto, kMaxStateLength, 46, 12, exits, key);
        m.state = NormaliseStateCode(state);
        // The label depends on the state, so it is redrawn as soon as the state changes.
        p_.screen.WriteText(StateLabelText(m.state), 39, 12, p_.screen.Colour(7));
        if (StateShownAfterLabel(m.state)) {
          p_.screen.WriteText(Padded(m.state, 2), 46, 12, p_.screen.Colour(colour::kField));
        }
        break;
      }
      case 7:
        // kKeep leaves an emptied line in its pool. The record on file still refers to it until
        // the edit is stored, and only then does ReleaseReplaced give it up.
        p_.lines.EditTextLine(TextPool::kCounties, m.county, dittos.placeCountyDitto, 57, 12,
                              exits, key, EmptiedLine::kKeep);
        break;
      case 8:
        p_.lines.EditTextLine(TextPool::kLines, m.place, dittos.placeDitto, 14, 13, exits, key,
                              EmptiedLine::kKeep);
        break;
      case 9:
        p_.lines.EditTextLine(TextPool::kLines, m.remark, dittos.marriageTextDitto, 14, 14, exits,
                              key, EmptiedLine::kKeep);
        break;
    }
    field = NextFormField(field, 9, key);
  }
}

// After a stored edit: the lines the user emptied and the text dates replaced, which the
// fields kept while the edit could still be discarded.
void MarriageForm::ReleaseReplaced(const MarriageRecord& before, const MarriageRecord& after) {
  if (before.county != 0 && after.county == 0) p_.released.ReleaseLine(kCountyPool, before.county);
  // Place and remark draw on the same pool, so a line that has moved from one to the other is
  // still in use and must stay. The county has a pool of its own and needs no such check.
  if (before.place != 0 && after.place == 0 && before.place != after.remark) {
    p_.released.ReleaseLine(kLinePool, before.place);
  }
  if (before.remark != 0 && after.remark == 0 && before.remark != after.place) {
    p_.released.ReleaseLine(kLinePool, before.remark);
  }
  for (const StoredDate& date : {before.date, before.secondDate}) {
    const uint16_t text = TextRecordOf(date);
    // Compared with both new dates, because a text date may have moved. If text record 12 was the
    // date before and is the second date now, it is kept.
    if (text != 0 && text != TextRecordOf(after.date) && text != TextRecordOf(after.secondDate)) {
      ReleaseTextDate(date, p_.textDates);
    }
  }
}

void MarriageForm::Edit() {
  MarriageRecord before;
  if (!p_.marriages.Read(shown_, before)) return;
  // before keeps the sides as on file while edited has them as shown. If the two differ,
  // RewriteMarriage sees changed spouses and renews the keys even when the user changed nothing.
  MarriageRecord edited = Oriented(before);
  EditFields(edited);
  if (edited.Complete() && p_.marriages.RewriteMarriage(shown_, before, edited)) {
    // Comes after the successful rewrite, when the record on file no longer refers to these lines
    // and text dates.
    ReleaseReplaced(before, edited);
    changed_ = true;
    p_.marriages.PutCursorOn(current_, shown_);
    Show(Oriented(edited));
    return;
  }
  // One spouse missing or the same person twice: the record stays as it was, and the user
  // is asked at once whether to delete it.
  p_.marriages.DiscardMarriageEdit(before, edited);
  Show(Oriented(before));
  p_.marriages.PutCursorOn(current_, shown_);
  Delete();
}

void MarriageForm::Add() {
  // Uses person_, the record handed to Run, for the sex and the proposed spouse, not the copy on
  // file.
  MarriageRecord m = p_.marriages.NewMarriage(current_, person_);
  DrawTemplate();
  ShowLinkedPerson(p_, m.husband, 14, 9);
  ShowLinkedPerson(p_, m.wife, 14, 10);
  EditFields(m);
  // 0 serves as "not added", which can't be mistaken for a marriage because RecordInUse refuses
  // record 0.
  const int added = m.Complete() ? p_.marriages.AddMarriage(m) : 0;
  if (added != 0) {
    changed_ = true;
    shown_ = added;
    p_.marriages.PutCursorOn(current_, shown_);
    MarriageRecord stored;
    if (p_.marriages.Read(shown_, stored)) Show(Oriented(stored));
    return;
  }
  // Dropped: the lines and text dates typed are given up again.
  p_.marriages.DiscardMarriageEdit(MarriageRecord{}, m);
  DrawTemplate();
  MarriageRecord again;
  // shown_ was not touched while adding, so the form returns to the record shown before, if it can
  // still be read.
  if (shown_ != 0 && p_.marriages.Read(shown_, again)) {
    Show(Oriented(again));
    p_.marriages.PutCursorOn(current_, shown_);
  } else {
    shown_ = 0;
  }
}

void MarriageForm::Delete() {
  // shown_ is tested first, so the question is not asked when there is no record. On a refusal the
  // form stays as it is.
  if (shown_ == 0 || !AskDeleteRecord(p_, 4, kPromptRow)) return;
  p_.marriages.DeleteMarriage(shown_);
  changed_ = true;
  // After a deletion the form goes back to the person's first marriage, not to a neighbour of the
  // deleted one.
  shown_ = p_.marriages.FirstMarriage(current_);
  MarriageRecord m;
  if (shown_ != 0 && p_.marriages.Read(shown_, m)) {
    Show(Oriented(m));
  } else {
    shown_ = 0;
    DrawTemplate();
  }
}

bool MarriageForm::Run(int current, const PersonRecord& person, uint8_t& key) {
  current_ = current;
  person_ = person;
  changed_ = false;
  SavedRows saved(p_.screen, kTop, kBottom);
  DrawTemplate();
  shown_ = p_.marriages.FirstMarriage(current_);
  MarriageRecord m;
  if (shown_ != 0 && p_.marriages.Read(shown_, m)) Show(Oriented(m));

  const uint8_t normal = p_.screen.Colour(colour::kNormal);
  for (;;) {
    // Written on each pass, since the command just carried out may have added the first record or
    // deleted the last.
    p_.screen.WriteText(shown_ != 0 ? "M" : std::string(1, kDouble), 8, 5, normal);
    const FormCommand c = ReadFormCommand(p_, shown_ != 0 ? kRecordPrompt : kEmptyPrompt, 4,
                                          kPromptRow);
    key = c.key;
    const bool next = c.Letter('N') || c.Is(code::kPgDn);
    // With no record shown, E, N, P and D fail their shown_ test and fall through to the error
    // beep.
    if (c.Letter('E') && shown_ != 0) {
      Edit();
    } else if ((next || c.Letter('P') || c.Is(code::kPgUp)) && shown_ != 0) {
      // At either end StepMarriage gives 0 and the form keeps the record it shows. next is false
      // for P and PgUp, which makes the step go backwards.
      const int to = p_.marriages.StepMarriage(current_, shown_, next);
      if (to != 0 && p_.marriages.Read(to, m)) {
        shown_ = to;
        Show(Oriented(m));
      }
    } else if (c.Letter('A')) {
      Add();
    } else if (c.Letter('D') && shown_ != 0) {
      Delete();
    } else if (c.extended && c.Is(code::kAltM)) {
      PopupSettingMessage(p_, AutoForm::kMarriage, "The MARRIAGE Records entry form will pop up ",
                          "automatically.", "manually.", "  Press a key...", code::kAltM, 0);
    } else if (c.Letter('Q') || c.Is(code::kEsc) || c.Is(code::kF10)) {
      key = code::kNoOp;
      return changed_;
    } else if (c.Is(code::kEnter)) {
      key = code::kDown;
      return changed_;
    } else if (c.Is(code::kUp) || c.Is(code::kDown)) {
      return changed_;
    } else if (!c.extended && key >= 'A' && key <= 'Z') {
      p_.screen.sound().ErrorBeep();
    } else if (c.extended || IsCtrlCode(key)) {
      p_.hotKeys.Dispatch(key);
    } else {
      p_.screen.sound().ErrorBeep();
    }
  }
}

}  // namespace kscrib
