#include "kscrib/frame/sheet_wiring.h"

#include <optional>

#include "kscrib/family/children_table.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/reports/family_group_sheet.h"
#include "kscrib/reports/individual_sheet.h"

namespace kscrib {

namespace {

// The dialogue's lines from the family records and the children table of the family display.
class PartsSheetLines : public FamilySheetLines {
 public:
  PartsSheetLines(DatabaseServices& parts, ReportParts& view) : parts_(parts), view_(view) {}
  std::vector<std::string> MarriageLines(int person, int rows) override {
    return parts_.marriages().MarriageLines(person, rows, view_.dates, view_.names()).lines;
  }
  std::vector<std::string> ChildrenLines(int person) override {
    std::vector<std::string> lines{ChildrenTableHeading()};
    for (const ChildRow& row : ChildrenTable(parts_.persons(), person, view_.dates,
                                             view_.source.TextDates(), view_.names())) {
      lines.push_back(row.line);
    }
    return lines;
  }

 private:
  DatabaseServices& parts_;
  ReportParts& view_;
};

}  // namespace

std::function<EventLines*(DatabaseServices&)> SheetEvents(
    std::optional<EventSheetRecords>& records, FileOpener& opener) {
  return [&records, &opener](DatabaseServices& open) -> EventLines* {
    Database& database = open.database();
    records.emplace(database.events(), database.parents(), database.marriages(), opener,
                    database.dataDirectory());
    return &*records;
  };
}

void WireSheetPrinter(DatabaseServices& parts, ReportKeys& reports, FileOpener& opener) {
  parts.deletion().alternate().SetSheetPrinter([&reports, &opener](int person) {
    std::optional<EventSheetRecords> records;
    reports.WithReport(
        [&](ReportParts& view, DatabaseServices&) {
          IndividualSheet(view, *records).Print(person);
        },
        SheetEvents(records, opener));
  });
}

void BindFamilySheetKeys(HotKeyDispatcher& dispatcher, ReportKeys& reports, FileOpener& opener) {
  for (const Key key : {code::kShiftF4, code::kAltF4}) {
    dispatcher.Bind(key, [&reports, &opener](Key& code) {
      std::optional<EventSheetRecords> records;
      reports.WithReport(
          [&](ReportParts& view, DatabaseServices& open) {
            PartsSheetLines lines(open, view);
            FamilyGroupSheet(view, *records, lines).Run(code);
          },
          SheetEvents(records, opener));
      code = code::kNoOp;
    });
  }
}

}  // namespace kscrib
