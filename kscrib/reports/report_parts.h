// What a chart works with. ChartParts: what its calculation takes, without any dialogue: the
// database view, the settings, the date settings and the name options in, and the output
// channel (with the researcher line of the headings) its lines go out to. ReportParts: the
// dialogue's screen and keys, line editor and prompts besides.
#pragma once

#include <string>

#include "kscrib/dates/date_settings.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/output/output_channel.h"
#include "kscrib/output/researcher.h"
#include "kscrib/reports/report_source.h"
#include "kscrib/screen/keys.h"
#include "kscrib/settings/settings.h"

namespace kscrib {

struct ChartParts {
  OutputChannel& channel;
  const ResearcherLine& researcher;
  Settings& settings;
  const DateSettings& dates;
  ReportSource& source;
  const NameOptions& nameOptions;

  const NameOptions& names() const { return nameOptions; }
};

struct ReportParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  OutputChannel& channel;
  const ResearcherLine& researcher;
  Settings& settings;
  const DateSettings& dates;
  ReportSource& source;

  uint8_t Attr(int entry) const { return screen.Colour(entry); }
  const NameOptions& names() const { return screen.names(); }
  // The calculation's part of these.
  operator ChartParts() const {
    return ChartParts{channel, researcher, settings, dates, source, screen.names()};
  }
};

// Today as the chart headings print it: "8 Jul 1946".
std::string ChartDate(const CalendarDay& day);

// The name of a person number as a chart shows it: the stored name, or the not-yet-entered
// name for a number that is not a record, or the deleted-person name.
std::string ChartName(ReportSource& source, int number);

// The end of every printed chart: form feed, the printer set-up strings and a line end, then
// the job is handed over (queued when printing in the background).
void EndReportJob(OutputChannel& channel);

}  // namespace kscrib
