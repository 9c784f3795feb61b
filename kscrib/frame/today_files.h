// Today's text file in the data directory, named by the stem of today's date (8JUL46):
// <stem>.TXT, which screen captures and the scratch pad write to. The document and printer
// files of the output destinations belong to the output channel.
#pragma once

#include <string>
#include <vector>

#include "kscrib/output/screen_capture.h"
#include "kscrib/storage/file_opener.h"
#include "platform/files.h"

namespace kscrib {

class TodayFiles {
 public:
  TodayFiles(FileOpener& opener, platform::FileSystem& files) : opener_(opener), files_(files) {}
  TodayFiles(const TodayFiles&) = delete;
  TodayFiles& operator=(const TodayFiles&) = delete;

  // The files of this day in directory (ending in "/").
  void SetDay(const std::string& directory, const std::string& stem);
  const std::string& stem() const { return stem_; }

  // The encoding of the text written to the file from now on.
  void SetTextEncoding(TextEncoding encoding) { encoding_ = encoding; }

  // ---- today's text file ----
  // Opens <stem>.TXT for appending (it is then kept at the end) or creates it; false when
  // neither works.
  [[nodiscard]] bool OpenText();
  bool TextOpen() const { return text_.handle != platform::kNoHandle; }
  const TextFileVar& text() const { return text_; }
  // Appends the lines between two headings; the file is kept from now on. The DOS code of
  // the first failed write (0 when all were written).
  [[nodiscard]] int AppendScratchPad(const std::vector<std::string>& lines,
                                     const std::string& heading);
  // Closes the file; with eraseUnused, erases it when it was created in this run and nothing
  // kept it.
  void CloseText(bool eraseUnused);
  // Alt-F9 / Ctrl-F9: the screen appended to the text file, which is kept from then on.
  void Capture(ScreenCapture& capture, bool converted, Key& code) {
    capture.ToTodayText(text_, keepText_, converted, code, encoding_);
  }

  // Erases a file the run has no more use for: one that is not there, or cannot be erased,
  // is left as it is, since it holds nothing the database needs.
  void Discard(const std::string& name);

 private:
  FileOpener& opener_;
  platform::FileSystem& files_;
  std::string directory_;
  std::string stem_;
  TextFileVar text_;
  bool keepText_ = false;         // the text file existed at start, or something was written
  bool scratchPadSaved_ = false;  // the scratch pad went to the text file in this run
  TextEncoding encoding_ = TextEncoding::kCp437;
};

}  // namespace kscrib
