// The history notes as the person screen sees them: written at the end of the person edit,
// and the peek panel (the first five lines of the file). The other services are not built
// here and say so.
#pragma once

#include <string>

#include "kscrib/notes/history_editor.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

class NotesServices : public NotBuiltServices {
 public:
  NotesServices(KeyReader& keys, HistoryNotes& notes, FileOpener& opener,
                const std::string& dataDirectory)
      : NotBuiltServices(keys), screen_(keys.screen()), notes_(notes), opener_(opener),
        dataDirectory_(dataDirectory) {}

  bool SaveHistoryNotes(int person) override;
  void Draw(Panel panel, int person, PersonRecord& record) override;

 private:
  Screen& screen_;
  HistoryNotes& notes_;
  FileOpener& opener_;
  const std::string& dataDirectory_;
};

}  // namespace kscrib
