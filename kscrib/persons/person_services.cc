#include "kscrib/persons/person_services.h"

namespace kscrib {

PersonScreenServices StandardPersonServices(const PersonScreenParts& p) {
  PersonScreenServices s;
  LineEditor* editor = &p.editor;
  EntryContext* context = &p.context;
  Persons* persons = &p.persons;
  s.editField = [editor, context, persons](std::string& text, std::string& ditto, int max,
                                           int col, int row, const KeySet& exits,
                                           uint8_t& key, bool numeric) {
    context->personNumberWidth = persons->NumberWidth();
    editor->EditField(text, ditto, max, col, row, exits, key, numeric);
  };
  HotKeys* hotKeys = &p.hotKeys;
  s.dispatchHotKey = [hotKeys](uint8_t& code) { hotKeys->Dispatch(code); };
  s.showInsertIndicator = [editor] { editor->ShowInsertIndicator(); };
  TextLinePools* pools = &p.pools;
  DataFile* lines = &p.lines;
  DataFile* counties = &p.counties;
  s.lineText = [pools, lines, counties](TextPool pool, uint16_t ref) {
    return pools->LineText(pool == TextPool::kCounties ? *counties : *lines, ref);
  };
  s.editTextLine = [pools, lines, counties](TextPool pool, uint16_t& ref, std::string& ditto,
                                            int col, int row, const KeySet& exits,
                                            uint8_t& code) {
    const bool county = pool == TextPool::kCounties;
    pools->EditTextLineField(county ? *counties : *lines, county ? kCountyPool : kLinePool, ref,
                             ditto, col, row, exits, code);
  };
  Storage* storage = &p.storage;
  s.locked = [storage] { return storage->ReadOnly(); };
  s.stateChanged = [context](int current, bool) {
    context->currentPerson = current;
    context->personBrowsed = current != 0;
  };
  return s;
}

}  // namespace kscrib
