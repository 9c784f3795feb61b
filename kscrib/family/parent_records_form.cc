/*
 * Pages through, edits, adds and deletes the parent records of one person. Run sets current_
 * first, then takes one command at a time; shown_ holds the record on screen, or 0 for none, and
 * decides which commands apply. Storing and index upkeep are left to p_.parents, whose Read checks
 * a record before it is shown. After a deletion, or an add that stored nothing, the walk starts
 * again at the person's first record.
 */
#include "kscrib/family/parent_records_form.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kTop = 18, kBottom = 25, kPromptRow = 24;
constexpr char kDouble = '\xCD';

const char kRecordPrompt[] =
    "Select :   E)dit,   N)ext,   P)revious,   A)dd,   D)elete,  Q)uit";
const char kEmptyPrompt[] = "Select :   A)dd,   Q)uit";

}  // namespace

void ParentRecordsForm::DrawTemplate() {
  // Half the strip's byte size is passed as the number of cells, at two bytes a cell.
  p_.screen.PutCells(p_.screen.strips().parentRecordsForm.data(), Screen::Offset(1, kTop),
                     static_cast<int>(p_.screen.strips().parentRecordsForm.size() / 2));
}

void ParentRecordsForm::Show(const ParentRecord& r) {
  const uint8_t field = p_.screen.Colour(colour::kField);
  // Columns 17 to 76 are blanked first because a child number or note of 0 writes nothing below;
  // without this the previous record's text would stay on screen.
  for (int row = 19; row <= 22; ++row) p_.screen.WriteText(Blanks(60), 17, row, field);
  ShowLinkedPerson(p_, r.father, 17, 19);
  ShowLinkedPerson(p_, r.mother, 17, 20);
  if (r.childNumber != 0) p_.screen.WriteText(NumberToText(r.childNumber), 17, 21, field);
  if (r.note != 0) p_.screen.WriteText(p_.lines.LineText(TextPool::kLines, r.note), 17, 22, field);
}

void ParentRecordsForm::ShowFirst() {
  DrawTemplate();
  shown_ = p_.parents.FirstParentRecord(current_);
  ParentRecord r;
  // When the read fails, shown_ falls back to 0, so Run offers the empty prompt instead of
  // commands on a record that did not pass the check.
  if (shown_ != 0 && p_.parents.Read(shown_, current_, r)) {
    Show(r);
  } else {
    shown_ = 0;
  }
}

void ParentRecordsForm::Mark() {
  // Row 5 lies outside the rows handed to SavedRows. Run calls this before each command, so the
  // mark follows shown_ after an add or a delete.
  p_.screen.WriteText(shown_ != 0 ? "P" : std::string(1, kDouble), 10, 5,
                      p_.screen.Colour(colour::kNormal));
}

// Changes only r; the caller stores it. NextFormField picks the next field from the key that ended
// the last one, and field 0 ends the editing.
void ParentRecordsForm::EditFields(ParentRecord& r) {
  uint8_t key = code::kEnter;
  int field = 1;
  while (field != 0) {
    switch (field) {
      case 1:
      case 2: {
        int ditto = 0;
        EditLinkedPerson(p_, field == 1 ? r.father : r.mother, ditto, 17, 18 + field, key);
        break;
      }
      case 3: {
        // Numbers above 62 are cleared and edited again.
        for (;;) {
          int number = r.childNumber, ditto = 0;
          p_.editor.EditNumber(number, ditto, 2, 17, 21, FormFieldExits(), key);
          // 0 means no number. 63 has to be refused because it is the key byte of a record without
          // one: typing 63 sets the field to 0, beeps and asks again.
          if (number >= 0 && number <= kMaxChildNumber) {
            r.childNumber = static_cast<uint8_t>(number);
            break;
          }
          r.childNumber = 0;
          p_.screen.sound().ErrorBeep();
        }
        break;
      }
      case 4:
        // This ditto is a member, unlike those of the other fields, so it carries over from one
        // record's editing to the next.
        p_.lines.EditTextLine(TextPool::kLines, r.note, noteDitto_, 17, 22, FormFieldExits(), key);
        break;
    }
    field = NextFormField(field, 4, key);
  }
}

void ParentRecordsForm::Edit() {
  ParentRecord r;
  if (!p_.parents.Read(shown_, current_, r)) return;
  EditFields(r);
  // A result of kNotRecord also takes the other branch, since shown_ can then no longer be relied
  // on.
  if (p_.parents.RewriteParentRecord(shown_, current_, r) ==
      ParentRecords::EditResult::kRewritten) {
    Show(r);
  } else {
    ShowFirst();  // both parents cleared: the record went
  }
}

void ParentRecordsForm::Add() {
  DrawTemplate();
  ParentRecord r;
  EditFields(r);
  // A child number or a note alone is not enough: without a father or mother the record is not
  // stored and added stays 0.
  const int added = r.HasParent() ? p_.parents.AddParentRecord(current_, r) : 0;
  if (added == 0) {
    // Nothing stored: a note typed for it is given up again.
    if (r.note != 0) p_.released.ReleaseLine(kLinePool, r.note);
    ShowFirst();
    return;
  }
  // The record is read back, so the form shows what is on file rather than what was typed.
  shown_ = added;
  ParentRecord stored;
  if (p_.parents.Read(shown_, current_, stored)) Show(stored);
}

void ParentRecordsForm::Delete() {
  if (!AskDeleteRecord(p_, 4, kPromptRow)) return;
  p_.parents.DeleteParentRecord(shown_, current_);
  ShowFirst();
}

void ParentRecordsForm::Run(int current, PersonRecord& person, uint8_t& key) {
  current_ = current;
  {
    // The inner block ends the life of saved before the flag below is set.
    SavedRows saved(p_.screen, kTop, kBottom);
    ShowFirst();
    for (;;) {
      Mark();
      const FormCommand c =
          ReadFormCommand(p_, shown_ != 0 ? kRecordPrompt : kEmptyPrompt, 4, kPromptRow);
      key = c.key;
      // PgUp and PgDn step the records only: they never leave the form.
      const bool next = c.Letter('N') || c.Is(code::kPgDn);
      if (c.Letter('E') && shown_ != 0) {
        Edit();
      } else if ((next || c.Letter('P') || c.Is(code::kPgUp)) && shown_ != 0) {
        // Going past either end gives the first record, so P on the first one shows it again.
        // shown_ moves only after a successful read; otherwise record and screen stay as they
        // were.
        const int to = p_.parents.StepParentRecord(current_, shown_, next);
        ParentRecord r;
        if (to != 0 && p_.parents.Read(to, current_, r)) {
          shown_ = to;
          Show(r);
        }
      } else if (c.Letter('A')) {
        Add();
      } else if (c.Letter('D') && shown_ != 0) {
        Delete();
      } else if (c.Letter('Q') || c.Is(code::kEsc) || c.Is(code::kF10)) {
        key = code::kNoOp;
        break;
      } else if (c.Is(code::kEnter)) {
        key = code::kDown;
        break;
      } else if (c.Is(code::kUp) || c.Is(code::kDown)) {
        break;
      } else if (c.Is(code::kPgDn) || c.Is(code::kPgUp)) {
        // Reached only with shown_ at 0. Without this branch both keys would go to the hot keys
        // below.
        continue;  // no record to step to
      } else if (!c.extended && key >= 'A' && key <= 'Z') {
        p_.screen.sound().ErrorBeep();
      } else if (c.extended || IsCtrlCode(key)) {
        p_.hotKeys.Dispatch(key);
      } else {
        p_.screen.sound().ErrorBeep();
      }
    }
  }
  // Asks the index again, as adds and deletes may have changed the answer. Only this bit of person
  // changes, and nothing here writes the person to file.
  if (p_.parents.HasParentRecords(current_)) {
    person.flags |= person_flag::kParentRecords;
  } else {
    person.flags &= static_cast<uint16_t>(~person_flag::kParentRecords);
  }
}

}  // namespace kscrib
