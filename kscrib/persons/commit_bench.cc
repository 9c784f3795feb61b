// The end of the person form on a database of 500 persons: the edited record written, its
// name key moved, and the commit that writes the changed pages and headers (with the undo
// journal). Time and bytes written per form, without write verification.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/test_dialogue.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

// The host's files, counting the bytes written.
class CountingFileSystem : public testing::NoSyncFileSystem {
 public:
  int Write(platform::FileHandle h, const void* buf, size_t n) override {
    bytes += static_cast<int64_t>(n);
    return NoSyncFileSystem::Write(h, buf, n);
  }
  int64_t bytes = 0;
};

using Yes = ::kscrib::testing::YesDialogue;

void BM_EndPersonFormWithCommit(benchmark::State& state) {
  testing::TempDir tmp;
  CountingFileSystem fs;
  platform::headless::VirtualClock clock;
  Storage storage(fs);
  Catalogue catalogue(storage, clock);
  Yes yes;
  catalogue.OpenDatabase(tmp.dir(), yes);
  StoragePersonFiles files(catalogue.data(kPersons), catalogue.index(kPersonIxn),
                           catalogue.index(kPersonIxc), catalogue.index(kSpouseIx),
                           catalogue.index(kMarryIxn), catalogue.index(kLocationIx));
  Persons persons(files.files(), nullptr);
  for (int n = 1; n <= kMaxPersons; ++n) {
    const int number = persons.Add().number;
    PersonRecord r;
    persons.Read(number, r);
    r.name = ComposeName("Surname" + std::to_string(n % 40), "Given" + std::to_string(n));
    persons.Write(number, r);
    persons.Reindex(number, IndexedFields{}, r);
  }
  storage.Commit();
  int n = 1, round = 0;
  const int64_t before = fs.bytes;
  for (auto _ : state) {
    PersonRecord r;
    persons.Read(n, r);
    const IndexedFields old = IndexedFields::Of(r);
    r.name = ComposeName("Edited" + std::to_string(round % 7), "Given" + std::to_string(n));
    persons.Write(n, r);
    persons.Reindex(n, old, r);
    storage.Commit();
    n = n % kMaxPersons + 1;
    if (n == 1) ++round;
  }
  state.counters["bytes_written_per_form"] = benchmark::Counter(
      static_cast<double>(fs.bytes - before), benchmark::Counter::kAvgIterations);
  catalogue.CloseAll();
}
BENCHMARK(BM_EndPersonFormWithCommit);

}  // namespace
}  // namespace kscrib

