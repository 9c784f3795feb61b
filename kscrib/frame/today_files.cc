#include "kscrib/frame/today_files.h"

#include "platform/dos_error.h"

namespace kscrib {

namespace {
constexpr int kAppend = 3, kCreate = 1;  // text-file modes of the file opener
constexpr int64_t kSmallDayFile = 172;
}  // namespace

void TodayFiles::SetDay(const std::string& directory, const std::string& stem) {
  directory_ = directory;
  stem_ = stem;
}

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
    if (rc == platform::dos::kOk) rc = opener_.WriteLine(text_, line);
  };
  writeLine(heading);
  for (const std::string& l : lines) writeLine(l);
  writeLine(heading);
  keepText_ = true;
  scratchPadSaved_ = true;
  return rc;
}

void TodayFiles::CloseText(bool eraseUnused) {
  if (TextOpen()) opener_.Close(text_);
  if (eraseUnused && !keepText_) Discard(text_.name);
}

void TodayFiles::EraseSmallFiles() {
  for (const char* ext : {".TXT", ".DOC", ".PRN"}) {
    if (scratchPadSaved_ && std::string(ext) == ".TXT") continue;
    const std::string name = directory_ + stem_ + ext;
    platform::FileHandle h = platform::kNoHandle;
    if (files_.Open(name, platform::Access::kRead, &h) != platform::dos::kOk) continue;
    int64_t size = 0;
    files_.Size(h, &size);
    files_.Close(h);
    if (size < kSmallDayFile) Discard(name);
  }
}

bool TodayFiles::OpenReport(bool document) {
  const std::string name = directory_ + stem_ + (document ? ".DOC" : ".PRN");
  return opener_.OpenTextFile(report_, name, kAppend) == platform::dos::kOk ||
         opener_.OpenTextFile(report_, name, kCreate) == platform::dos::kOk;
}

void TodayFiles::CloseReport() {
  if (report_.handle != platform::kNoHandle) opener_.Close(report_);
}

void TodayFiles::KeepReportAs(const std::string& name) {
  if (report_.handle == platform::kNoHandle) return;
  const std::string current = report_.name;
  opener_.Close(report_);
  if (files_.Rename(current, name) != platform::dos::kOk) Discard(current);
}

void TodayFiles::Discard(const std::string& name) { static_cast<void>(files_.Erase(name)); }

}  // namespace kscrib
