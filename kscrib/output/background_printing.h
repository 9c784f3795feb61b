// Background printing: reports for destination 1 collect in the spool BACK.PRN; when one is
// finished the spool is renamed BACK.CUR and printed a block at a time in the idle step of
// the key wait, while a new BACK.PRN collects the next reports. A key always comes first:
// printing stops within one byte and resumes at the next wait.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/entry/prompts.h"
#include "kscrib/output/output_channel.h"

namespace kscrib {

class BackgroundPrinting {
 public:
  static constexpr int kBlockSize = 1024;
  // A printer that keeps failing is given the job again this often.
  static constexpr int kRetryMs = 10000;

  BackgroundPrinting(OutputChannel& channel, KeyReader& keys, FileOpener& opener);
  ~BackgroundPrinting();
  BackgroundPrinting(const BackgroundPrinting&) = delete;
  BackgroundPrinting& operator=(const BackgroundPrinting&) = delete;

  // One idle step; true when a byte went to the printer or a job changed. A byte the printer
  // refused ends the step with false, so that the key wait sleeps instead of spinning.
  bool IdleStep();
  void CurrentJobEnded();
  void StartPrinting();
  // Printing is running or about to start.
  bool Busy() const;

  // The cancel questions inside the message box of the Ctrl-P dialogue.
  void CancelQuestions();
  // The exit's question: asked when printing runs or jobs are queued; true to go on with the
  // exit (the answer counts as yes when there was nothing to ask).
  bool ExitQuestion(Prompts& prompts);
  // Whether the exit must stop background printing.
  bool ExitStops() const;
  // Stops everything at the exit, after both exit questions: no BACK.PRN or BACK.CUR remains.
  void StopAtExit();
  // The abnormal end: the file being printed becomes ABORT.BPF and an open spool ABORT.OPF,
  // each under the first free name of ABORT, ABORT1 ... ABORT9; nothing is erased.
  void AbortCleanUp();
  // At start: BACK.CUR and BACK.PRN left by an abnormal end are kept under the ABORT names
  // when they hold anything, and erased when empty.
  void KeepLeftovers();

  // The first free name of ABORT.ext, ABORT1.ext ... ABORT9.ext in the data directory, or
  // empty when all ten exist.
  std::string FreeAbortName(const std::string& ext);

 private:
  std::string CurrentName() const { return channel_.dataDirectory() + "BACK.CUR"; }
  bool OpenCurrent();
  void CloseCurrent();
  void EraseCurrent();
  // Sends the byte at the block position; false when the printer did not take it.
  bool SendOneByte();
  // Sends the block until it is done, a key waits or a byte is refused; false on refusal.
  bool SendBlock();
  bool AtEnd() const { return currentPos_ >= currentSize_; }
  void OfferFormFeed();
  bool YesNo(const char* question, int col);
  void MoveToAbortName(const std::string& from, const std::string& ext);

  OutputChannel& channel_;
  KeyReader& keys_;
  FileOpener& opener_;
  PrintFlags& flags_;
  platform::FileHandle current_ = platform::kNoHandle;
  int64_t currentSize_ = 0;
  int64_t currentPos_ = 0;
  std::array<uint8_t, kBlockSize> block_{};
  int count_ = 0;
  int position_ = 1;
  bool blockDone_ = true;
  int64_t lastRetry_ = 0;
};

}  // namespace kscrib
