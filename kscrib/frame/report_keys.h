// The chart keys over the open database: F5, Shift-F5 and Alt-F5 (the ahnentafel chart),
// F6 and Shift-F6 (the descendant list), Shift-F3 (the pedigree chart) and F3 (the pedigree
// screen, whose picture and walk are kept for the whole run).
// The charts read the database through the open database object's ReportSource; the
// christening and burial lines come from its event records.
#pragma once

#include <cstdint>
#include <functional>

#include "kscrib/dates/date_settings.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/frame/active_database.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/frame/hot_key_dispatcher.h"
#include "kscrib/output/output.h"
#include "kscrib/reports/pedigree_screen.h"
#include "kscrib/reports/report_parts.h"
#include "kscrib/reports/report_source.h"

namespace kscrib {

struct ReportKeyParts {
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
  explicit ReportKeys(const ReportKeyParts& w) : w_(w) {}

  // Binds the chart keys in the dispatcher.
  void Bind(HotKeyDispatcher& dispatcher);
  // Binds Alt-A, the ancestor display over the person screen: it acts while the person
  // screen is shown, no person is edited, the display is not already open and the current
  // person has a father or a mother; elsewhere the key does nothing.
  void BindAncestorDisplay(HotKeyDispatcher& dispatcher, FrameContext& context);
  // The christening and burial lines the charts print instead of the event records' (null:
  // the event records of the open database).
  void SetEventLines(EventLines* events) { events_ = events; }

  // Runs the chart of the key code (the code becomes the no-op code). Without an open
  // database the key does nothing.
  void RunChart(Key& code);
  // Runs report over the charts' view of the open database, whose christening and burial
  // lines come from events when it gives them (else the charts' own); false without one.
  bool WithReport(const std::function<void(ReportParts&, DatabaseServices&)>& report,
                  const std::function<EventLines*(DatabaseServices&)>& events = {});

 private:
  ReportKeyParts w_;
  PedigreeScreenState pedigree_;
  bool pedigreeImage_ = false;  // the prepared pedigree screen is built at the first F3
  EventLines* events_ = nullptr;
};

}  // namespace kscrib
