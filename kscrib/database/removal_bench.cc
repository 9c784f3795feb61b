// RemovePerson over real files: a full database of 500 persons, the one removed with two
// marriages, three children, a christening, a burial in a cemetery shared with others, a
// will, an immigration, ordinances and four sources. The person is built again between the
// timed removals (it takes the number it had). Time, index pages read and written, and
// records read per removal (the page pool holds 16 pages).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kscrib/database/person_removal.h"
#include "kscrib/dates/map_text_dates.h"
#include "kscrib/events/event_test_support.h"
#include "kscrib/family/family_memory.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

// A record file that counts the records read through it.
class CountingRecords : public DataFileRecords {
 public:
  using DataFileRecords::DataFileRecords;
  // Counts single-record reads made through this adapter; writes are not included.
  void Get(int n, uint8_t* out) override {
    ++reads;
    DataFileRecords::Get(n, out);
  }
  int64_t reads = 0;
};

// Every data and index file of a database, created empty.
struct BenchFiles {
  // The adapters refer to the files they wrap, and the unique_ptrs keep those files at a fixed
  // address while the vectors grow. Data and Keys look up by position, so the spec tables must
  // list the files in the order of their ids.
  BenchFiles(const testing::TempDir& tmp, Storage& storage) {
    for (const DataFileSpec& spec : kDataFiles) {
      data.push_back(std::make_unique<DataFile>(storage));
      data.back()->Create(tmp / spec.name, spec.recLen);
      records.push_back(std::make_unique<CountingRecords>(*data.back()));
    }
    for (const IndexFileSpec& spec : kIndexFiles) {
      index.push_back(std::make_unique<IndexFile>(storage));
      index.back()->Create(tmp / spec.name, spec.keyLen, spec.duplicates);
      keys.push_back(std::make_unique<IndexFileKeys>(*index.back()));
    }
  }
  // Closing needs the Storage, so the owner must declare it before this object, as BenchDatabase
  // does.
  ~BenchFiles() {
    for (auto& f : data) f->Close();
    for (auto& f : index) f->Close();
  }
  void Flush() {
    for (auto& f : data) f->Flush();
    for (auto& f : index) f->Flush();
  }
  RecordFile& Data(DataFileId id) { return *records[id]; }
  KeyIndex& Keys(IndexFileId id) { return *keys[id]; }

  std::vector<std::unique_ptr<DataFile>> data;
  std::vector<std::unique_ptr<IndexFile>> index;
  std::vector<std::unique_ptr<CountingRecords>> records;
  // A running total since the files were created; a caller takes the difference between two
  // readings.
  int64_t RecordReads() {
    int64_t n = 0;
    for (auto& r : records) n += r->reads;
    return n;
  }
  std::vector<std::unique_ptr<IndexFileKeys>> keys;
};

// Members are built in the order declared and destroyed in reverse: the directory, file system and
// storage come before the files, and the files before the stores that refer to them. The
// constructor body runs after all of them, so it can already use cemetery.
struct BenchDatabase {
  BenchDatabase() {
    for (int n = 1; n <= kMaxPersons; ++n) {
      const int number = persons.Add().number;
      PersonRecord r;
      persons.Read(number, r);
      // Names and places repeat so that index keys are shared: persons 1 and 41 both get Surname1,
      // and with 500 persons each of the 20 counties holds 25 births.
      r.name = ComposeName("Surname" + std::to_string(n % 40), "Given " + std::to_string(n));
      r.sex = n % 2 ? kSexMale : kSexFemale;
      persons.Write(number, r);
      // The empty earlier fields say that the person has no old keys to take out.
      persons.Reindex(number, IndexedFields{}, r);
      persons.SetLocationBit(LocationKey("NY", n % 20 + 1), number, location_bit::kBirth);
    }
    // Fifty others buried in the shared cemetery.
    for (int n = 100; n < 150; ++n) {
      PersonRecord r;
      persons.Read(n, r);
      r.burial = Bury(n);
      persons.Write(n, r);
    }
    Flush();
  }
  void Flush() { files.Flush(); }
  RecordFile& Data(DataFileId id) { return files.Data(id); }
  KeyIndex& Keys(IndexFileId id) { return files.Keys(id); }

  int16_t Bury(int person) {
    // The first call passes cemetery 0; the number read back is kept, so every later burial, the
    // target's included, goes into the same cemetery.
    const int16_t number = testing::Bury(events, person, cemetery, "Oak Hill", "OH");
    cemetery = testing::CemeteryOf(events, number);
    return number;
  }

  // Person 1 with everything; its children 2, 3, 4 with mother 5; marriages to 5 and 7.
  void BuildTarget() {
    // The database is full but for the record freed by the last removal, so Add hands out that
    // number again.
    const int p = persons.Add().number;
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName("Target", "Person");
    r.sex = kSexMale;
    r.spouse = 5;
    ChristeningRecord c;
    c.person = static_cast<int16_t>(p);
    c.state = "NY";
    r.christening = static_cast<int16_t>(events.StoreChristening(0, c));
    persons.SetLocationBit(LocationKey("NY", 0), p, location_bit::kChristening);
    WillRecord w;
    w.person = static_cast<int16_t>(p);
    r.will = static_cast<int16_t>(events.StoreWill(0, w));
    ImmigrationRecord im;
    im.person = static_cast<int16_t>(p);
    r.immigration = static_cast<int16_t>(events.StoreImmigration(0, im));
    OrdinanceRecord o;
    o.ordinances[0].code = "SP";
    events.StoreOrdinances(r.ordinances, o);
    events.StoreSources(r.sources, SourceChain{}, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    r.burial = Bury(p);
    persons.Write(p, r);
    persons.Reindex(p, IndexedFields{}, r);
    for (int child : {2, 3, 4}) {
      PersonRecord cr;
      persons.Read(child, cr);
      // Taken before the changes so that Reindex can drop the old keys. From the second round on,
      // the children still have mother 5 and their child numbers, because the removal cleared only
      // the father.
      const IndexedFields before = IndexedFields::Of(cr);
      cr.father = static_cast<int16_t>(p);
      cr.mother = 5;
      // Children 2, 3 and 4 become child numbers 1, 2 and 3.
      cr.childNumber = static_cast<uint8_t>(child - 1);
      persons.Write(child, cr);
      persons.Reindex(child, before, cr);
    }
    for (int spouse : {5, 7}) {
      MarriageRecord m;
      m.husband = static_cast<int16_t>(p);
      m.wife = static_cast<int16_t>(spouse);
      // The wives 5 and 7 give the years 1825 and 1827, so the two marriages differ in date as
      // well as in spouse.
      m.date = EncodeDate(1820 + spouse, 0, 0, DateQualifier::kExact);
      m.state = "PA";
      marriages.AddMarriage(m);
    }
    // Writes out the changes made while building, so that they are not charged to the timed
    // removal.
    Flush();
  }

  int64_t PageReads() { return storage.pool().pageReads; }

  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  Storage storage{fs};
  BenchFiles files{tmp, storage};
  MemoryFamilyLines lines;
  MapTextDates textDates;
  Persons persons{PersonFiles{Data(kPersons), Keys(kPersonIxn), Keys(kPersonIxc), Keys(kSpouseIx),
                              Keys(kMarryIxn), Keys(kLocationIx)},
                  nullptr};
  FamilyFiles family{Data(kMarry), Data(kChristen), Keys(kParentIx), lines, textDates};
  Marriages marriages{persons, family};
  ParentRecords parents{persons, family};
  EventRecords events{persons,
                      EventFiles{Data(kChristen), Data(kMigrate), Data(kDeaths), Data(kWills),
                                 Data(kLds), Data(kSources), Keys(kDeathIx)},
                      lines, textDates};
  // With no history callback, RemovePerson skips that step, and the figures contain no work on
  // note files.
  PersonRemoval removal{RemovalParts{persons, marriages, parents, events, family, nullptr}};
  int cemetery = 0;
};

// The database is built once and kept for all iterations. Each round rebuilds the target with the
// clock stopped, then times one removal, so every removal starts from the same set of links.
void BM_RemovePersonOf500(benchmark::State& state) {
  BenchDatabase db;
  // The first person makes room for the target, which then takes number 1 each time.
  db.removal.RemovePerson(1);
  int64_t pages = 0, writes = 0, records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.BuildTarget();
    // The counters never go back to zero, so they are read after the build and again after the
    // removal; the difference leaves the build out.
    const int64_t pagesBefore = db.PageReads(), writesBefore = db.storage.pool().pageWrites,
                  recordsBefore = db.files.RecordReads();
    state.ResumeTiming();
    benchmark::DoNotOptimize(db.removal.RemovePerson(1));
    // Flushed while the clock runs, so that writing the changed pages is part of both the time and
    // the write count.
    db.Flush();
    state.PauseTiming();
    pages += db.PageReads() - pagesBefore;
    writes += db.storage.pool().pageWrites - writesBefore;
    records += db.files.RecordReads() - recordsBefore;
    // The clock must be running when the loop comes round, since the next round begins by pausing
    // it.
    state.ResumeTiming();
  }
  const auto per = [&](int64_t n) {
    // Divides the total by the number of iterations: 3000 page reads over 10 rounds are reported
    // as 300.
    return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
  };
  state.counters["index_page_reads"] = per(pages);
  state.counters["index_page_writes"] = per(writes);
  state.counters["record_reads"] = per(records);
}
BENCHMARK(BM_RemovePersonOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kscrib
