// The output subsystem as the frame holds it for a run: the channel, background printing,
// screen capture and the researcher line, built over the key reader, the settings and the
// file opener, plus the few calls the frame makes at fixed points of a run.
#pragma once

#include <string>

#include "kscrib/output/background_printing.h"
#include "kscrib/output/destination_dialogue.h"
#include "kscrib/output/output_channel.h"
#include "kscrib/output/researcher.h"
#include "kscrib/output/screen_capture.h"

namespace kscrib {

struct Output {
  Output(KeyReader& keys, Settings& settings, FileOpener& opener)
      : channel(keys, settings, opener),
        background(channel, keys, opener),
        capture(keys, opener, channel),
        settings_(settings) {
    keys.idle().backgroundPrinting = [this] { return background.IdleStep(); };
  }

  // At the opening of a pass: the place of the day files, the left-overs of an abnormal end,
  // the researcher line and the printer's attempts.
  void StartPass(const std::string& dataDirectory, const std::string& todayStem) {
    channel.SetPlace(dataDirectory, todayStem);
    background.KeepLeftovers();
    researcher = ResearcherLine::FromRecord(settings_.researcher());
    channel.device().MeasureAttempts();
  }
  // The output channel at a (re)start: the trash can becomes the printer, the channel opens.
  void OpenAtRestart() {
    if (channel.Destination() == destination::kTrashCan) channel.SetDestination(destination::kPrinter);
    channel.Close();
    channel.Open();
  }
  // The end of a pass after the exit questions: the channel closed, an unused spool and the
  // day's report files this run made and never wrote to erased.
  void EndPass() {
    const bool spoolInUse = channel.flags.jobsQueued || channel.flags.printingRunning;
    channel.Close();
    if (!spoolInUse) static_cast<void>(channel.files().Erase(channel.SpoolName()));  // empty
    channel.EraseUnusedDayFiles();
  }

  OutputChannel channel;
  BackgroundPrinting background;
  ScreenCapture capture;
  ResearcherLine researcher;

 private:
  Settings& settings_;
};

}  // namespace kscrib
