/*
 * Builds the heading date and the display name for charts, and ends a chart's job on the output
 * channel.
 */
#include "kscrib/reports/report_parts.h"

#include "kscrib/text/text.h"

namespace kscrib {

std::string ChartDate(const CalendarDay& day) {
  return std::to_string(day.day) + " " + std::string(MonthName(day.month)) + " " +
         std::to_string(day.year);
}

std::string ChartName(ReportSource& source, int number) {
  PersonRecord r;
  if (!source.Read(number, r)) return NotYetEnteredName();
  // Any nonzero status counts as deleted.
  if (r.status != 0) return DeletedPersonName();
  return r.name;
}

void EndReportJob(OutputChannel& channel) {
  channel.EndOfReport();
  channel.JobFinished();
}

}  // namespace kscrib
