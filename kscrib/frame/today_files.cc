/*
 * Keeps one text file per day: SetDay fixes its name, OpenText opens it, and CloseText erases it
 * when keepText_ is still false.
 */
#include "kscrib/frame/today_files.h"

#include "platform/dos_error.h"

namespace kscrib {

namespace {
constexpr int kAppend = 3, kCreate = 1;  // text-file modes of the file opener
}  // namespace

void TodayFiles::SetDay(const std::string& directory, const std::string& stem) {
  directory_ = directory;
  stem_ = stem;
}

// Append is tried first because its success shows that the file was there already, which must
// protect it from erasure.
bool TodayFiles::OpenText() {
  const std::string name = directory_ + stem_ + ".TXT";
  keepText_ = true;
  if (opener_.OpenTextFile(text_, name, kAppend) == platform::dos::kOk) return true;
  keepText_ = false;
  if (opener_.OpenTextFile(text_, name, kCreate) == platform::dos::kOk) return true;
  text_.name = name;
  return false;
}

int TodayFiles::AppendScratchPad(const std::vector<std::string>& lines,
                                 const std::string& heading) {
  int rc = platform::dos::kOk;
  const auto writeLine = [&](const std::string& line) {
    // After the first failure nothing more is written, and rc keeps that first code.
    if (rc == platform::dos::kOk) rc = opener_.WriteLine(text_, EncodedText(line, encoding_));
  };
  writeLine(heading);
  for (const std::string& l : lines) writeLine(l);
  writeLine(heading);
  keepText_ = true;
  scratchPadSaved_ = true;
  return rc;
}

void TodayFiles::CloseText(bool eraseUnused) {
  // The file is closed before it can be erased.
  if (TextOpen()) opener_.Close(text_);
  if (eraseUnused && !keepText_) Discard(text_.name);
}

void TodayFiles::Discard(const std::string& name) { static_cast<void>(files_.Erase(name)); }

}  // namespace kscrib
