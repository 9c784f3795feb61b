/*
 * Connects the person form to the marriage, parent record, child order and tag forms, and to the
 * search lists behind browsing. Open runs one form to its end and passes the key back through its
 * reference parameter. StepList, KeepListInLine and DrawLocationMarks work on the lists in lists_,
 * which IdleStep fills and sorts in small steps between keys.
 */
#include "kscrib/family/family_services.h"

#include "kscrib/family/location_search.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kLabelColour = 7;  // the labels of the person form
constexpr uint8_t kBlink = 0x80;

}  // namespace

// Must agree with the switch in Open: the two forms refused here do nothing there.
bool FamilyServices::Built(PersonForm form) {
  switch (form) {
    case PersonForm::kMarriage:
    case PersonForm::kChildOrder:
    case PersonForm::kParentRecords:
    case PersonForm::kTags:
      return true;
    case PersonForm::kChristening:
    case PersonForm::kBurial:
      break;
  }
  return false;
}

void FamilyServices::Open(PersonForm form, int person, PersonRecord& record, uint8_t& key) {
  // The hook is optional. It gets true before the form and false after it, so a case must leave by
  // break; a return would skip the second call.
  if (formOpen_) formOpen_(true);
  switch (form) {
    case PersonForm::kMarriage: {
      MarriageForm marriages(p_);
      marriages.Run(person, record, key);
      break;
    }
    case PersonForm::kParentRecords: {
      ParentRecordsForm parents(p_);
      parents.Run(person, record, key);
      break;
    }
    case PersonForm::kChildOrder:
      // Child order uses a member, not a fresh object as the marriage form does, so what it holds
      // lasts from one opening to the next. The second argument is true when a key other than
      // kAltO led in.
      childOrder_.Run(record, key != code::kAltO, key);
      break;
    case PersonForm::kTags:
      TagsForm(p_, record, key);
      break;
    case PersonForm::kChristening:
    case PersonForm::kBurial:
      break;
  }
  if (formOpen_) formOpen_(false);
}

bool FamilyServices::MarriageLines(int person, int row, int n) {
  const MarriagePanel panel =
      p_.marriages.MarriageLines(person, n, p_.dateSettings, p_.screen.names());
  const uint8_t attr = p_.screen.Colour(colour::kPanel);
  for (const std::string& line : panel.lines) p_.screen.WriteText(line, 1, row++, attr);
  if (panel.beep) p_.screen.sound().ErrorBeep();
  return panel.more;
}

bool FamilyServices::Reindex(int person, const IndexedFields& before, const PersonRecord& after) {
  p_.parents.ReindexPerson(person, before, after);
  return true;
}

int FamilyServices::StepList(BrowseOrder order, bool forward, bool& empty) {
  SearchList* list = lists_.ListOf(order);
  // The null test must come first, since an order may have no list. The empty flag tells the
  // caller why 0 came back.
  empty = list == nullptr || list->Empty();
  if (empty) return 0;
  const auto wrap = [this] { p_.screen.sound().SingleBeep(); };
  return forward ? list->Next(wrap) : list->Previous(wrap);
}

void FamilyServices::KeepListInLine(BrowseOrder order, int shown) {
  if (SearchList* list = lists_.ListOf(order); list != nullptr && !list->Empty()) {
    list->KeepInLine(shown);
  }
}

void FamilyServices::DrawLocationMarks(int shown) {
  const int bits = lists_.locations.list().BitsOfShown(shown);
  const uint8_t notice = p_.screen.Colour(colour::kNotice);
  for (const auto& [col, text] : LocationEventMarks(bits)) {
    p_.screen.WriteText(text, col, 5, notice);
  }
  if (BurialMarked(bits)) {
    // The blink bit is added after the lookup, because kLabelColour is an argument for Colour and
    // not an attribute itself.
    p_.screen.PaintAttributes(1, 5, 12, p_.screen.Colour(kLabelColour) | kBlink);
  }
}

bool FamilyServices::IdleStep() {
  // The result tells the caller whether to call again: false only when there was nothing to do.
  // The search gets a test for a waiting key.
  const SearchIdle done = lists_.IdleStep([this] { return p_.keys.KeyWaiting(); });
  switch (done) {
    case SearchIdle::kNothing:
      return false;
    case SearchIdle::kWorking:
      return true;
    case SearchIdle::kSearchComplete: {
      // The message is skipped here, yet the step still counts as work.
      if (p_.screen.popups().InsideWindow()) return true;  // not over a pop-up window
      const std::string text = kSearchComplete;
      SavedRows row(p_.screen, 12, 12);
      p_.screen.WriteText(text, 31, 12, p_.screen.Colour(colour::kNotice));
      p_.screen.sound().SingleBeep();
      // The wait must stay inside this scope, because row 12 is put back as soon as the block ends
      // and the message would vanish at once.
      p_.screen.machine().clock.Delay(1000);
      return true;
    }
    case SearchIdle::kSortDue: {
      // Saved before the rows are cleared, and put back only after the sort below has returned, so
      // the message stays up while it runs.
      SavedRows rows(p_.screen, 11, 13);
      p_.screen.ClearRows(11, 13);
      p_.screen.WriteText(SortingMessage(lists_.locations.list().Count()), 12, 12,
                          p_.screen.Colour(colour::kNormal));
      lists_.locations.SortLocationList(p_.settings.options().currentPerson);
      return true;
    }
  }
  return false;
}

}  // namespace kscrib
