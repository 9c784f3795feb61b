// The day's files in the data directory, named by the stem of today's date (8JUL46): today's
// text file <stem>.TXT, which screen captures and the scratch pad write to, and the document
// or printer file <stem>.DOC / <stem>.PRN while the output destination is one of them.
#pragma once

#include <string>
#include <vector>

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
  // At the end of a run: day files shorter than 172 bytes are erased, except a text file
  // that took a scratch pad in this run.
  void EraseSmallFiles();

  // ---- the document or printer file of the output destination ----
  // Opens <stem>.DOC (document) or <stem>.PRN for appending, or creates it.
  [[nodiscard]] bool OpenReport(bool document);
  void CloseReport();
  // Closes the report file and keeps it under name; it is erased when it cannot be renamed.
  void KeepReportAs(const std::string& name);

  // Erases a file the run has no more use for: one that is not there, or cannot be erased,
  // is left as it is, since it holds nothing the database needs.
  void Discard(const std::string& name);

 private:
  FileOpener& opener_;
  platform::FileSystem& files_;
  std::string directory_;
  std::string stem_;
  TextFileVar text_;
  TextFileVar report_;
  bool keepText_ = false;         // the text file existed at start, or something was written
  bool scratchPadSaved_ = false;  // the scratch pad went to the text file in this run
};

}  // namespace kscrib
