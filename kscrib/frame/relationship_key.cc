#include "kscrib/frame/relationship_key.h"

#include "kscrib/frame/database_parts.h"
#include "kscrib/relationship/relationship_screen.h"

namespace kscrib {

void RunRelationshipScreen(Frame& frame, uint8_t& code) {
  if (!frame.parts) {
    code = code::kNoOp;
    return;
  }
  Persons& persons = frame.parts->persons;
  PersonFilePedigree pedigree(persons.files().persons);
  // The work file goes to the current directory, which is the start directory.
  RecordSort sort(frame.machine.files);
  RelationshipScreen screen(RelationshipScreenParts{
      frame.screen, frame.keys, frame.editor, frame.prompts, pedigree, sort,
      [&persons](int number) { return persons.NameOf(number); }});
  screen.Run(code);
}

}  // namespace kscrib
