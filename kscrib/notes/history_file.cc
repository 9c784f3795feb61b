/*
 * Finds, reads, peeks at, writes and deletes the note file of one person. Loading hands the file's
 * lines to NoteText, which works out the paragraphs; writing sends its lines back out without
 * their marks. A new text goes to the work file first and takes the place of the old one by
 * Replace as the last step. The functions keep no state between calls, and failures come back as
 * codes or flags.
 */
#include "kscrib/notes/history_file.h"

#include "kscrib/storage/catalogue.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr int kCreate = 1, kRead = 2;  // text-file modes of the file opener
constexpr size_t kBlock = 1024;

std::string HistoryDir(const std::string& dataDirectory) {
  return dataDirectory + kHistoryDir;
}

}  // namespace

std::string HistoryFileName(const std::string& dataDirectory, int person) {
  return HistoryDir(dataDirectory) + "/K" + std::to_string(person) + ".KSN";
}

std::string HistoryWorkFileName(const std::string& dataDirectory, int person) {
  return HistoryDir(dataDirectory) + "/K" + std::to_string(person) + ".$$$";
}

HistoryLoad LoadHistoryFile(FileOpener& opener, const std::string& dataDirectory, int person,
                            NoteText& text, size_t budget) {
  HistoryLoad result;
  TextFileVar f;
  text.StartLoad();
  if (opener.OpenTextFile(f, HistoryFileName(dataDirectory, person), kRead) != platform::dos::kOk) {
    text.Reset();
    return result;
  }
  result.found = true;
  // One line is read ahead, so that the last line is known as such.
  std::string line, ahead;
  bool have = false;
  for (;;) {
    bool eof = false;
    // A read fault ends the load there: what was read stays, and the file is never written
    // back over the part that could not be read.
    if (opener.ReadLine(f, &ahead, &eof) != platform::dos::kOk) {
      result.complete = false;
      break;
    }
    // The budget stops the load only when there is another line behind the pending one; at the end
    // of the file the pending line still goes in.
    if (have && !eof && static_cast<size_t>(text.LineCount()) >= budget) {
      result.complete = false;
      break;
    }
    if (have) text.AppendFileLine(line, eof);
    if (eof) break;
    line.swap(ahead);
    have = true;
  }
  opener.Close(f);
  if (result.complete) {
    // A load cut short gets no closing mark from FinishLoad, but the text is not left without a
    // line either.
    text.FinishLoad();
  } else if (text.LineCount() == 0) {
    text.Reset();
  }
  return result;
}

std::vector<std::string> PeekHistoryFile(FileOpener& opener, const std::string& dataDirectory,
                                         int person, int n, bool* found) {
  std::vector<std::string> lines;
  TextFileVar f;
  *found = opener.OpenTextFile(f, HistoryFileName(dataDirectory, person), kRead) ==
           platform::dos::kOk;
  if (!*found) return lines;
  for (int i = 0; i < n; ++i) {
    std::string line;
    bool eof = false;
    if (opener.ReadLine(f, &line, &eof) != platform::dos::kOk || eof) break;
    // Cut to the width of a note line, as these lines do not go through the wrapping of NoteText.
    lines.push_back(line.substr(0, kNoteColumns));
  }
  opener.Close(f);
  return lines;
}

HistorySave WriteHistoryFile(FileOpener& opener, const std::string& dataDirectory, int person,
                             const NoteText& text) {
  HistorySave result;
  platform::FileSystem& files = opener.files();
  const std::string name = HistoryFileName(dataDirectory, person);
  if (text.Empty()) {
    if (files.FileExists(name)) result.code = files.Erase(name);
    return result;
  }
  const std::string dir = HistoryDir(dataDirectory);
  if (!files.DirExists(dir) && (result.code = files.MakeDir(dir)) != platform::dos::kOk) return result;
  const std::string work = HistoryWorkFileName(dataDirectory, person);
  TextFileVar f;
  if ((result.code = opener.OpenTextFile(f, work, kCreate)) != platform::dos::kOk) return result;
  // From here on a failure names the work file; the returns above leave keptIn empty.
  result.keptIn = work;
  // Written in blocks of about 1 KB.
  std::string block;
  for (const std::string& line : text.Lines()) {
    block += NoteText::FileForm(line);
    block += "\r\n";
    if (block.size() >= kBlock) {
      if ((result.code = opener.WriteText(f, block)) != platform::dos::kOk) break;
      block.clear();
    }
  }
  if (result.code == platform::dos::kOk) result.code = opener.WriteText(f, block);
  if (result.code == platform::dos::kOk) result.code = files.Commit(f.handle);
  // Close runs even after a failure, but its result counts only when all before it went well, so
  // that code keeps the first error.
  const int closed = opener.Close(f);
  if (result.code == platform::dos::kOk) result.code = closed;
  // Replace comes after Commit and Close, so the old file is given up only once the new text is
  // out completely.
  if (result.code == platform::dos::kOk) result.code = files.Replace(work, name);
  if (result.code == platform::dos::kOk) result.keptIn.clear();
  return result;
}

bool DeleteHistoryFile(platform::FileSystem& files, const std::string& dataDirectory, int person,
                       bool readOnly) {
  const std::string name = HistoryFileName(dataDirectory, person);
  // The existence test comes first: with no file the answer is true even for a read-only database.
  if (!files.FileExists(name)) return true;
  if (readOnly) return false;
  return files.Erase(name) == platform::dos::kOk;
}

}  // namespace kscrib
