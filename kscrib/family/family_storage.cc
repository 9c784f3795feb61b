/*
 * Serves the family code's text lines from the two record pools, choosing the pool file by kind on
 * each call. The county lookup goes from key index to record, because the key alone does not
 * settle the name.
 */
#include "kscrib/family/family_storage.h"

#include "kscrib/family/marriages.h"
#include "kscrib/text/text.h"

namespace kscrib {

std::string PoolFamilyLines::LineText(PoolKind kind, uint16_t reference) {
  return pools_.LineText(Pool(kind), reference);
}

// Reference 0 stands for no line and is left alone.
void PoolFamilyLines::ReleaseLine(PoolKind kind, uint16_t reference) {
  if (reference != 0) pools_.ReleaseTextLine(Pool(kind), reference, kind);
}

std::vector<uint16_t> PoolFamilyLines::CountiesNamed(std::string_view letters, size_t max) {
  std::vector<uint16_t> found;
  const std::string wanted = LineKey(letters, kCountyPool);
  std::string key = wanted;
  int record = 0;
  bool ok = index_.Search(record, key);
  for (size_t steps = 0; ok && key == wanted && found.size() < max && steps < kMaxFamilyWalk;
       ++steps, ok = index_.Next(record, key)) {
    if (record <= 0 || record > UINT16_MAX) continue;
    TextLineRecord line;
    const auto reference = static_cast<uint16_t>(record);
    // LettersOnly is applied to the record only, so the caller must pass letters already reduced
    // that way.
    if (pools_.ReadLine(counties_, reference, &line) && LettersOnly(line.text) == letters) {
      found.push_back(reference);
    }
  }
  return found;
}

}  // namespace kscrib
