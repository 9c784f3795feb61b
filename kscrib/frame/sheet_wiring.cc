/*
 * Connects the printed sheets to the open database through ReportKeys::WithReport. SheetEvents
 * supplies a function that builds an EventSheetRecords inside an optional owned by the caller, and
 * the report body then reads that same optional. The function therefore has to run before the
 * body, and the optional has to outlive the whole call.
 */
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
  PartsSheetLines(DatabaseParts& parts, ReportParts& view) : parts_(parts), view_(view) {}
  std::vector<std::string> MarriageLines(int person, int rows) override {
    return parts_.marriages().MarriageLines(person, rows, view_.dates, view_.names()).lines;
  }
  std::vector<std::string> ChildrenLines(int person) override {
    // The heading goes in first, so a person without child rows still gets a table of one line.
    std::vector<std::string> lines{ChildrenTableHeading()};
    for (const ChildRow& row : ChildrenTable(parts_.persons(), person, view_.dates,
                                             view_.source.TextDates(), view_.names())) {
      lines.push_back(row.line);
    }
    return lines;
  }

 private:
  DatabaseParts& parts_;
  ReportParts& view_;
};

}  // namespace

std::function<EventLines*(DatabaseParts&)> SheetEvents(std::optional<EventSheetRecords>& records,
                                                       FileOpener& opener,
                                                       const std::string& dataDirectory) {
  return [&records, &opener, &dataDirectory](DatabaseParts& open) -> EventLines* {
    // emplace destroys any earlier value and builds the new one in the caller's optional, so the
    // returned pointer is good only while that optional lives.
    records.emplace(open.events().records(), open.parents(), open.marriages(), opener,
                    dataDirectory);
    return &*records;
  };
}


void WireSheetPrinter(DatabaseParts& parts, ReportKeys& reports, FileOpener& opener,
                      const std::string& dataDirectory) {
  // The stored lambda keeps references to reports, opener and dataDirectory, so all three must
  // live as long as the printer slot can be used.
  parts.deletion().alternate().SetSheetPrinter([&reports, &opener, &dataDirectory](int person) {
    std::optional<EventSheetRecords> records;
    reports.WithReport(
        [&](ReportParts& view, DatabaseParts&) { IndividualSheet(view, *records).Print(person); },
        SheetEvents(records, opener, dataDirectory));
  });
}

void BindFamilySheetKeys(HotKeyDispatcher& dispatcher, ReportKeys& reports, FileOpener& opener,
                         const std::string& dataDirectory) {
  for (const uint8_t key : {code::kShiftF4, code::kAltF4}) {
    dispatcher.Bind(key, [&reports, &opener, &dataDirectory](uint8_t& code) {
      std::optional<EventSheetRecords> records;
      reports.WithReport(
          [&](ReportParts& view, DatabaseParts& open) {
            PartsSheetLines lines(open, view);
            // code still holds the pressed key here, which lets one handler serve both keys.
            FamilyGroupSheet(view, *records, lines).Run(code);
          },
          SheetEvents(records, opener, dataDirectory));
      code = code::kNoOp;
    });
  }
}

}  // namespace kscrib
