/*
 * Saves the loaded history notes behind a progress line, and paints a five-line peek of a person's
 * history on the screen's lower rows.
 */
#include "kscrib/frame/notes_wiring.h"

#include "kscrib/notes/history_file.h"
#include "kscrib/text/text.h"

namespace kscrib {

bool NotesServices::SaveHistoryNotes(int) {
  if (!notes_.Loaded()) return false;
  screen_.WriteText(Blanks(22) + "WRITING HISTORY NOTE CHANGES TO DISK" + Blanks(22), 1, 25,
                    screen_.Colour(colour::kNormal));
  // Flushed first, so that the message goes out before the save starts.
  screen_.machine().Flush();
  return notes_.SaveHistoryNotes();
}

void NotesServices::Draw(Panel panel, int person, PersonRecord& record) {
  if (panel != Panel::kHistoryPeek || person == 0) return;
  bool found = false;
  const std::vector<std::string> lines = PeekHistoryFile(opener_, dataDirectory_, person, 5, &found);
  if (found) record.flags |= person_flag::kHistoryNote;
  // Short or missing lines are padded to 80 blanks, which overwrites older text: two lines fill
  // rows 19 and 20 and blank 21 to 23.
  for (int i = 0; i < 5; ++i) {
    std::string line = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "";
    line.resize(80, ' ');
    screen_.WriteText(line, 1, 19 + i, screen_.Colour(colour::kPanel));
  }
}

}  // namespace kscrib
