/*
 * Runs the names list when either bound key arrives, handing it an adapter over the open
 * database's lists, name index and person screen. A person the list passes to the adapter moves
 * the person browser and the matching result list together, so both stand on the same record.
 */
#include "kscrib/frame/names_list_keys.h"

#include <memory>

#include "kscrib/frame/sheet_wiring.h"
#include "kscrib/reports/names_list.h"

namespace kscrib {

namespace {

class PersonScreenBrowse : public NamesListBrowse {
 public:
  PersonScreenBrowse(DatabaseServices& parts, Settings& settings)
      : parts_(parts), settings_(settings) {}
  SearchList& GivenNames() override { return parts_.searchLists().givenNames.list(); }
  SearchList& Locations() override { return parts_.searchLists().locations.list(); }
  KeyIndex& NameIndex() override { return parts_.persons().files().names; }
  int Browsed() override { return parts_.personScreen().Current(); }
  void KeepInLine(int person) override {
    if (person <= 0) return;
    // The mask keeps the order within 0 to 3: a stored 6 gives 2.
    const auto order = static_cast<BrowseOrder>(settings_.run().browseOrder & 3);
    PersonBrowser& browser = parts_.personScreen().browser();
    browser.SetOrder(order);
    browser.KeepInLine(person);
    // An order without a result list gives null, and only the browser moves.
    if (SearchList* list = parts_.searchLists().ListOf(order)) list->KeepInLine(person);
  }

 private:
  DatabaseServices& parts_;
  Settings& settings_;
};

}  // namespace

void BindNamesListKeys(HotKeyDispatcher& dispatcher, ReportKeys& reports, FileOpener& opener) {
  // Both bindings share this one counter, which outlives the function; reports and opener are held
  // by reference and must outlive the bindings.
  auto rowCounter = std::make_shared<int>(kNamesFirstRow);
  for (const Key key : {code::kF2, code::kShiftF2}) {
    dispatcher.Bind(key, [&reports, &opener, rowCounter](Key& code) {
      std::optional<EventSheetRecords> records;
      reports.WithReport(
          [&](ReportParts& view, DatabaseServices& parts) {
            PersonScreenBrowse browse(parts, view.settings);
            NamesList list(view, browse, view.screen.Buf(Buffer::kNamesListStrip), *rowCounter);
            list.Run(code);
          },
          SheetEvents(records, opener));
      code = code::kNoOp;
    });
  }
}

}  // namespace kscrib
