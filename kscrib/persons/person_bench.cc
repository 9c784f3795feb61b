// Showing a person with the children panel, and stepping through 500 persons by name, over
// real files: time and index pages read from the disk per operation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/services_test_support.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/test_dir.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

// A new file hands out the numbers 1, 2, 3 and so on, so n and number agree and the links below
// can be worked out from n before the persons they name are read.
struct BenchDatabase {
  BenchDatabase() {
    persons.Create(tmp / "PERSONS.DAT", kPersonRecordSize);
    names.Create(tmp / "Person.IXN", 15, true);
    children.Create(tmp / "Person.IXC", 5, true);
    spouses.Create(tmp / "Spouse.IX#", 2, true);
    marriages.Create(tmp / "Marry.IXN", 7, true);
    locations.Create(tmp / "Location.IX#", 6, false);
    // 500 persons: 100 couples, each with three children, named over 40 surnames.
    for (int n = 1; n <= kMaxPersons; ++n) {
      int number = model.Add().number;
      PersonRecord r;
      model.Read(number, r);
      r.name = ComposeName("Surname" + std::to_string(n % 40), "Given" + std::to_string(n));
      if (n > 200) {
        // Persons 201 to 500 are the children, three to a couple. For n = 204 couple is 1, which
        // gives father 3, mother 4 and child number 1; n = 500 gives couple 99, parents 199 and
        // 200, child number 3.
        const int couple = (n - 201) / 3;
        r.father = static_cast<int16_t>(2 * couple + 1);
        r.mother = static_cast<int16_t>(2 * couple + 2);
        r.childNumber = static_cast<uint8_t>((n - 201) % 3 + 1);
      } else {
        // Odd and even neighbours marry each other: 1 names 2 and 2 names 1.
        r.spouse = static_cast<int16_t>(n % 2 ? n + 1 : n - 1);
      }
      model.Write(number, r);
      // The empty IndexedFields says that the person has no keys yet, so there are none to take
      // out first.
      model.Reindex(number, IndexedFields{}, r);
    }
    for (IndexFile* f : {&names, &children, &spouses, &marriages, &locations}) f->Flush();
  }
  ~BenchDatabase() {
    persons.Close();
    for (IndexFile* f : {&names, &children, &spouses, &marriages, &locations}) f->Close();
  }

  // The order of the members matters: each is built from those above it, and they are destroyed
  // from the bottom up, so the directory and the file system outlast the files opened in them.
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  Storage storage{fs};
  DataFile persons{storage};
  IndexFile names{storage}, children{storage}, spouses{storage}, marriages{storage},
      locations{storage};
  StoragePersonFiles files{persons, names, children, spouses, marriages, locations};
  Persons model{files.files(), nullptr};
};

// Showing a person needs no editor and no text lines: these do nothing.
struct QuietServices : PersonEntry, TextLines {
  void EditField(std::string&, std::string&, int, int, int, const KeySet&, Key&,
                 bool) override {}
  void DispatchHotKey(Key&) override {}
  void ShowInsertIndicator() override {}
  bool Locked() override { return false; }
  void StateChanged(int, bool) override {}
  void CommandEnded() override {}
  std::string LineText(TextPool, uint16_t) override { return {}; }
  void EditTextLine(TextPool, uint16_t&, std::string&, int, int, const KeySet&, Key&,
                    EmptiedLine) override {}
};

void BM_ShowPersonWithChildren(benchmark::State& state) {
  BenchDatabase db;
  platform::headless::HeadlessMachine hm;
  Screen screen(hm.machine());
  KeyReader keys(screen);
  MapTextDates textDates;
  DateSettings dateSettings;
  Settings settings(hm.files, "/nonexistent/KSCRIB.BIN");
  settings.SetPersonPanel(static_cast<int>(Panel::kChildren));
  QuietServices quiet;
  testing::StandInServices notBuilt(keys);
  PersonScreen ps(screen, keys, db.model, dateSettings, textDates, settings,
                  PersonScreenParts{quiet, quiet, notBuilt, notBuilt, notBuilt, notBuilt});
  // Building the database has read pages too; the count is taken here so that the counter covers
  // the loop alone.
  const int64_t readsBefore = db.storage.pool().pageReads;
  int n = 1;
  for (auto _ : state) {
    ps.ShowPerson(n);
    // Runs from 1 to 200 and back to 1, as 200 % 200 + 1 is 1.
    n = n % 200 + 1;  // the parents, each with three children in the panel
  }
  state.counters["page_reads_per_show"] = benchmark::Counter(
      static_cast<double>(db.storage.pool().pageReads - readsBefore),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowPersonWithChildren);

void BM_StepByName(benchmark::State& state) {
  BenchDatabase db;
  // Without a wrap signal the walk still passes from the last name to the first, in silence, so
  // the loop can run for any number of steps.
  PersonBrowser browser(db.model, nullptr);
  browser.SetOrder(BrowseOrder::kByName);
  const int64_t readsBefore = db.storage.pool().pageReads;
  for (auto _ : state) benchmark::DoNotOptimize(browser.Next());
  state.counters["page_reads_per_step"] = benchmark::Counter(
      static_cast<double>(db.storage.pool().pageReads - readsBefore),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepByName);

}  // namespace
}  // namespace kscrib
