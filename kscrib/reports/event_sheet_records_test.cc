/*
 * Prints individual sheets from stored event records and checks which of them reach the paper. One
 * person gets references to records stored for him, with a history file and a source, and his
 * sheet must show them. Another is then given references that are not his, and his sheet must show
 * none of their labels.
 */
#include "kscrib/reports/event_sheet_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kscrib/events/event_test_support.h"
#include "kscrib/reports/individual_sheet.h"
#include "kscrib/reports/report_test_support.h"

namespace kscrib {
namespace {

// The records of the sheets as the event records store them.
struct EventSheetRecordsTest : testing::ReportFixture {
  void SetUp() override {
    BuildFamily();
    Researcher("Jane Roe", "1 Main St, Salem");
  }
  std::string Printed(int person) {
    return DocumentOf([&] { IndividualSheet(parts, records).Print(person); });
  }
  testing::MemoryEventFiles eventFiles;
  // Members are built in the order of their declaration, so eventFiles has to stand before events,
  // and events before records.
  EventRecords events{persons, eventFiles.Files(christenFile), lines, textDates};
  EventSheetRecords records{events, parents, marriages, opener, temp.dir()};
};

TEST_F(EventSheetRecordsTest, EveryReferenceIsCheckedBeforeItIsFollowed) {
  ChristeningRecord chr;
  chr.person = static_cast<int16_t>(peter);
  chr.date = EncodeDate(1846, 8, 1, DateQualifier::kExact);
  const int christening = events.StoreChristening(0, chr);
  WillRecord will;
  will.person = static_cast<int16_t>(peter);
  will.kind = kEstate;
  // Month and day 0 leave a date with the year alone, which prints as 1899.
  will.date = EncodeDate(1899, 0, 0, DateQualifier::kExact);
  const int estate = events.StoreWill(0, will);
  const int16_t burial = testing::Bury(events, peter, 0, "Oak Hill");
  int16_t sources = 0;
  // sources goes in as 0 and afterwards holds the reference that Peter's record needs.
  events.StoreSources(sources, SourceChain{}, {Citation{2, "Family bible"}});
  Update(peter, [&](PersonRecord& r) {
    r.christening = static_cast<int16_t>(christening);
    r.will = static_cast<int16_t>(estate);
    r.burial = burial;
    r.sources = sources;
  });
  std::filesystem::create_directories(temp / "HISTORY");
  // The file name carries the person's number, 7 for Peter. Binary mode keeps the carriage return
  // and line feed as written.
  std::ofstream(temp / "HISTORY/K7.KSN", std::ios::binary) << "He made barrels.\r\n";
  const std::string text = Printed(peter);
  EXPECT_NE(text.find("\r\n      CHRISTENED: 1 Aug 1846.\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n          ESTATE: 1899.\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n          BURIED: Oak Hill Cemetery.\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n     He made barrels.\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n     Birth...Family bible\r\n"), std::string::npos);

  // George points at Peter's records, at records that do not exist and at record 0: none of
  // them is his, so none is printed.
  Update(george, [&](PersonRecord& r) {
    r.christening = static_cast<int16_t>(christening);
    r.will = 99;
    r.burial = burial;
    r.immigration = 0;
    r.ordinances = 77;
  });
  const std::string other = Printed(george);
  // George has no history file and no source reference either, so those two headings must be
  // missing as well.
  for (const char* label : {"CHRISTENED:", "ESTATE:", "BURIED:", "IMMIGRATION:", "ORDINANCES:",
                            "HISTORY NOTES", "SOURCES"}) {
    EXPECT_EQ(other.find(label), std::string::npos) << label;
  }
}

}  // namespace
}  // namespace kscrib
