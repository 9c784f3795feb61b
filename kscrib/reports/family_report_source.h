// ReportSource over the record libraries: the persons, the marriages, Person.IXC, the
// text-line pools and the text dates of the open database (or of the in-memory files of a
// test).
#pragma once

#include "kscrib/family/family_files.h"
#include "kscrib/family/marriages.h"
#include "kscrib/persons/persons.h"
#include "kscrib/reports/report_source.h"

namespace kscrib {

class FamilyReportSource : public ReportSource {
 public:
  FamilyReportSource(Persons& persons, Marriages& marriages, FamilyLines& lines,
                     TextDateStore& textDates, EventLines& events)
      : persons_(persons), marriages_(marriages), lines_(lines), textDates_(textDates),
        events_(events) {}

  bool IsRecord(int number) override;
  bool Read(int number, PersonRecord& out) override;
  std::vector<ChartMarriage> MarriagesOf(int person) override;
  bool FirstChild(int parent, ChildItem& item) override;
  bool NextChild(const ChildItem& after, ChildItem& item) override;
  std::string Place(std::string_view state, uint16_t county, uint16_t place, int width) override;
  std::string Line(uint16_t reference) override;
  TextDateStore& TextDates() override { return textDates_; }
  EventLines& Events() override { return events_; }

 private:
  Persons& persons_;
  Marriages& marriages_;
  FamilyLines& lines_;
  TextDateStore& textDates_;
  EventLines& events_;
};

}  // namespace kscrib
