#include "kscrib/frame/relationship_key.h"

#include "kscrib/relationship/relationship_screen.h"

namespace kscrib {

void RunRelationshipScreen(ActiveDatabase& database, platform::FileSystem& files,
                           KeyReader& keys, LineEditor& editor, Prompts& prompts, Key& code) {
  if (database.parts() == nullptr) {
    code = code::kNoOp;
    return;
  }
  Persons& persons = database.parts()->persons();
  PersonFilePedigree pedigree(persons.files().persons);
  // The work file goes to the current directory, which is the start directory.
  RecordSort sort(files);
  RelationshipScreen screen(RelationshipScreenParts{
      keys.screen(), keys, editor, prompts, pedigree, sort,
      [&persons](int number) { return persons.NameOf(number); }});
  screen.Run(code);
}

}  // namespace kscrib
