// The history notes as the person screen sees them: written at the end of the person edit,
// and the peek panel (the first five lines of the file).
#pragma once

#include <string>

#include "kscrib/notes/history_editor.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

class NotesServices : public PersonPanels {
 public:
  NotesServices(KeyReader& keys, HistoryNotes& notes, FileOpener& opener,
                const std::string& dataDirectory)
      : screen_(keys.screen()), notes_(notes), opener_(opener),
        dataDirectory_(dataDirectory) {}

  // The end of the person edit: the notes editor writes changed notes; true when it did.
  bool SaveHistoryNotes(int person);
  void Draw(Panel panel, int person, PersonRecord& record) override;

 private:
  Screen& screen_;
  HistoryNotes& notes_;
  FileOpener& opener_;
  const std::string& dataDirectory_;
};

}  // namespace kscrib
