// The chart keys over the open database: F5, Shift-F5 and Alt-F5 (the ahnentafel chart),
// F6 and Shift-F6 (the descendant list).
// The charts read the database through a ReportSource built for each key press; the
// christening and burial lines come from the EventLines given, NoEventLines until the
// event records are wired.
#pragma once

#include <cstdint>
#include <functional>

#include "kscrib/dates/date_settings.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/frame/active_database.h"
#include "kscrib/frame/hot_key_dispatcher.h"
#include "kscrib/output/output.h"
#include "kscrib/reports/report_parts.h"
#include "kscrib/reports/report_source.h"

namespace kscrib {

struct ReportKeyWiring {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  Output& output;
  Settings& settings;
  const DateSettings& dates;
  ActiveDatabase& database;
};

class ReportKeys {
 public:
  explicit ReportKeys(const ReportKeyWiring& w) : w_(w) {}

  // Binds the chart keys in the dispatcher.
  void Bind(HotKeyDispatcher& dispatcher);
  // The christening and burial records the charts print (null: none).
  void SetEventLines(EventLines* events) { events_ = events ? events : &noEvents_; }

  // Runs the chart of the key code (the code becomes the no-op code). Without an open
  // database the key does nothing.
  void RunChart(uint8_t& code);
  // Runs report over the charts' view of the open database, whose christening and burial
  // lines come from events when it gives them (else the charts' own); false without one.
  bool WithReport(const std::function<void(ReportParts&, DatabaseParts&)>& report,
                  const std::function<EventLines*(DatabaseParts&)>& events = {});

 private:
  ReportKeyWiring w_;
  NoEventLines noEvents_;
  EventLines* events_ = &noEvents_;
};

}  // namespace kscrib
