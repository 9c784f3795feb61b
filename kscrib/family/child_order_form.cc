/*
 * Draws two small boxed pop-ups that edit fields of a person record in memory. Both keep what is
 * typed in local variables and change the record only once editing ends. Both also settle the exit
 * key that the caller goes on with. The child order form carries its next number from one run to
 * the next, while the tags form keeps nothing.
 */
#include "kscrib/family/child_order_form.h"

#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// A double box of width inner + 2 from col: top with its title, inner rows, bottom.
void DrawBox(Screen& screen, int col, int top, int bottom, int inner, const std::string& top1,
             uint8_t attr) {
  // top1 must be exactly inner characters wide, or the right corner misses the side bars: the tags
  // title is 3 + 6 + 4 = 13.
  screen.WriteText("\xC9" + top1 + "\xBB", col, top, attr);
  for (int row = top + 1; row < bottom; ++row) {
    screen.WriteText("\xBA" + Blanks(inner) + "\xBA", col, row, attr);
  }
  screen.WriteText("\xC8" + DoubleRules(inner) + "\xBC", col, bottom, attr);
}

}  // namespace

void ChildOrderForm::Run(PersonRecord& person, bool popup, uint8_t& key) {
  const uint8_t ledIn = key;
  {
    SavedRows saved(p_.screen, 6, 8);
    const uint8_t attr = p_.screen.Colour(colour::kFrame);
    DrawBox(p_.screen, 35, 6, 8, 44, DoubleRules(44), attr);
    p_.screen.WriteText("This individual is child #   in the family", 37, 7, attr);
    const KeySet exits = MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kAltO});
    // Both 0 and the not-given value count as no number, and only then is next_ offered as the
    // ditto.
    const bool notGiven = person.childNumber == 0 || person.childNumber == kChildNumberNotGiven;
    int number = notGiven ? 0 : person.childNumber;
    for (;;) {
      int ditto = notGiven ? next_ : 0;
      p_.editor.EditNumber(number, ditto, 2, 63, 7, exits, key);
      if (key == code::kAltO) {
        // Alt-O deals with the pop-up setting and returns to the field, so it does not end the
        // form.
        PopupSettingMessage(p_, AutoForm::kChildOrder, "The Child ORDER entry form will pop up ",
                            "automatically.", "manually.     ", " Press a key...", code::kAltO, 7);
        continue;
      }
      if (number > kMaxChildNumber) {
        number = 0;  // cleared and edited again
        p_.screen.sound().ErrorBeep();
        continue;
      }
      if (number >= 1) {
        person.childNumber = static_cast<uint8_t>(number);
        // After child 4 the next child without a number is offered 5.
        next_ = number + 1;
      } else {
        person.childNumber = kChildNumberNotGiven;
      }
      break;
    }
  }
  if (key == code::kEnter) key = code::kDown;
  if (popup) {
    // Enter has already become Down, so ledIn replaces only keys other than Up and Down.
    if (key != code::kUp && key != code::kDown) key = ledIn;
  } else {
    key = code::kNoOp;
  }
}

void TagsForm(const FamilyFormParts& p, PersonRecord& person, uint8_t& key) {
  {
    SavedRows saved(p.screen, 8, 13);
    const uint8_t attr = p.screen.Colour(colour::kFrame);
    DrawBox(p.screen, 33, 8, 13, 13, DoubleRules(3) + " TAGS " + DoubleRules(4), attr);
    p.screen.WriteText("UNCERTAIN", 36, 9, attr);
    const char* labels[] = {"Father :", "Mother :", "Spouse :"};
    const uint16_t bits[] = {person_flag::kFatherUncertain, person_flag::kMotherUncertain,
                             person_flag::kSpouseUncertain};
    std::string fields[3];
    for (int i = 0; i < 3; ++i) {
      p.screen.WriteText(labels[i], 36, 10 + i, attr);
      fields[i] = (person.flags & bits[i]) ? "?" : "";
      p.screen.WriteText(fields[i].empty() ? " " : "?", 44, 10 + i,
                         p.screen.Colour(colour::kField));
    }
    int field = 1;
    key = code::kEnter;
    while (field != 0) {
      std::string ditto = "?";
      std::string& text = fields[field - 1];
      p.editor.EditField(text, ditto, 1, 44, 9 + field, FormFieldExits(), key);
      // Whatever character was typed, the field holds just a mark or nothing.
      if (!text.empty()) text = "?";
      p.screen.WriteText(text.empty() ? " " : "?", 44, 9 + field, p.screen.Colour(colour::kField));
      field = NextFormField(field, 3, key);
    }
    for (int i = 0; i < 3; ++i) {
      if (fields[i].empty()) {
        // The complement is an int after promotion, hence the cast back to 16 bits. The person's
        // other flags keep their values.
        person.flags &= static_cast<uint16_t>(~bits[i]);
      } else {
        person.flags |= bits[i];
      }
    }
  }
  key = code::kNoOp;
}

}  // namespace kscrib
