// The printed charts over a generated pedigree of 500 persons in 12 generations, built
// through the record code in memory: the time of one chart and the record and index reads
// it makes. The output goes to the trash can, so the figures are the charts' own.
#include <benchmark/benchmark.h>

#include <fstream>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/entry/entry_test_support.h"
#include "kscrib/family/family_memory.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/ancestor_display.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/family_group_sheet.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/reports/names_list.h"
#include "kscrib/reports/pedigree_chart.h"
#include "kscrib/reports/pedigree_screen.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrib/storage/memory_files.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

// Counts the reads of a record file.
class CountingRecords : public MemoryRecordFile {
 public:
  using MemoryRecordFile::MemoryRecordFile;
  void Get(int n, uint8_t* out) override {
    ++reads;
    MemoryRecordFile::Get(n, out);
  }
  int64_t reads = 0;
};

// Counts the positioning and stepping calls of an index.
class CountingIndex : public MemoryIndex {
 public:
  using MemoryIndex::MemoryIndex;
  bool Search(int& data, std::string& key) override {
    ++reads;
    return MemoryIndex::Search(data, key);
  }
  bool Next(int& data, std::string& key) override {
    ++reads;
    return MemoryIndex::Next(data, key);
  }
  int64_t reads = 0;
};

constexpr int kGenerations = 12;
constexpr int kGenerationCap = 72;  // persons at most in one generation: 495 in all

struct ChartBench {
  // pedigree: the 500-person pedigree; otherwise a large family with grandchildren.
  explicit ChartBench(bool pedigree = true) {
    hm.backend.idleLimit = 1 << 30;
    const std::vector<uint8_t> image =
        NewConfigurationImage(DefaultColours(), DefaultControlStrings(true));
    std::ofstream(temp / "KSCRIB.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    settings.Load([this](std::string& d) {
      d = temp.dir();
      return false;
    });
    channel.SetPlace(temp.dir(), "8JUL46");
    channel.OpenFor(destination::kTrashCan);
    entry.personNumberWidth = 3;
    hm.backend.pollsBeforeKey = 1 << 30;
    if (pedigree) {
      BuildPedigree();
    } else {
      BuildLargeFamily();
    }
  }

  void Marry(int husband, int wife, int year) {
    MarriageRecord m;
    m.husband = static_cast<int16_t>(husband);
    m.wife = static_cast<int16_t>(wife);
    m.date = EncodeDate(year, 6, 1, DateQualifier::kExact);
    marriages.AddMarriage(m);
  }
  void Link(int child, int father, int mother, int number) {
    PersonRecord r;
    persons.Read(child, r);
    const IndexedFields before = IndexedFields::Of(r);
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.childNumber = static_cast<uint8_t>(number);
    persons.Write(child, r);
    persons.Reindex(child, before, r);
  }

  // A couple with ten children, each married with three children of their own.
  void BuildLargeFamily() {
    const int father = Add("ROOT", "Adam", kSexMale), mother = Add("ROOT", "Eve", kSexFemale);
    Marry(father, mother, 1850);
    root = father;
    top = mother;
    for (int i = 1; i <= 10; ++i) {
      const int child = Add("ROOT", "C" + std::to_string(i), kSexMale);
      Link(child, father, mother, i);
      const int wife = Add("WIFE", "W" + std::to_string(i), kSexFemale);
      Marry(child, wife, 1870 + i);
      for (int j = 1; j <= 3; ++j) {
        Link(Add("ROOT", "G" + std::to_string(i) + "x" + std::to_string(j), kSexFemale), child,
             wife, j);
      }
    }
  }

  int Add(const std::string& surname, const std::string& given, uint8_t sex) {
    const int n = persons.Add().number;
    PersonRecord r;
    persons.Read(n, r);
    r.name = ComposeName(surname, given);
    r.sex = sex;
    r.birthDate = EncodeDate(1990 - 25 * static_cast<int>(surname.size()), 1 + n % 12, 1 + n % 28,
                             DateQualifier::kExact);
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }

  // Generation by generation from the root: the first persons of a generation get a father
  // and a mother of their own in the next, up to its cap; the others have no parents
  // recorded. Every ancestor appears once.
  void BuildPedigree() {
    std::vector<int> generation{Add("ROOT", "Ann", kSexFemale)};
    root = generation.front();
    for (int g = 2; g <= kGenerations; ++g) {
      const int couples = std::min(static_cast<int>(generation.size()), kGenerationCap / 2);
      std::vector<int> next;
      for (int i = 0; i < couples; ++i) {
        const int father = Add("G" + std::string(static_cast<size_t>(g), 'X'),
                               "F" + std::to_string(i), kSexMale);
        const int mother = Add("G" + std::string(static_cast<size_t>(g), 'Y'),
                               "M" + std::to_string(i), kSexFemale);
        next.push_back(father);
        next.push_back(mother);
        const int child = generation[static_cast<size_t>(i)];
        PersonRecord r;
        persons.Read(child, r);
        const IndexedFields before = IndexedFields::Of(r);
        r.father = static_cast<int16_t>(father);
        r.mother = static_cast<int16_t>(mother);
        r.childNumber = 1;
        persons.Write(child, r);
        persons.Reindex(child, before, r);
        MarriageRecord m;
        m.husband = static_cast<int16_t>(father);
        m.wife = static_cast<int16_t>(mother);
        m.date = EncodeDate(1900 - 25 * g, 6, 1, DateQualifier::kExact);
        marriages.AddMarriage(m);
      }
      generation = std::move(next);
    }
    top = generation.front();
  }

  testing::TempDir temp;
  platform::headless::HeadlessMachine hm;
  Screen screen{hm.machine()};
  KeyReader keys{screen};
  FileOpener opener{hm.files};
  Settings settings{hm.files, temp / "KSCRIB.BIN"};
  OutputChannel channel{keys, settings, opener};
  testing::RecordingHotKeys hotKeys;
  EntryContext entry;
  Prompts prompts{keys, hotKeys};
  LineEditor editor{keys, hotKeys, entry};

  CountingRecords personFile{kPersonRecordSize};
  MemoryRecordFile marriageFile{kMarriageRecordSize}, christenFile{kParentRecordSize};
  MemoryIndex names{15, true}, spouses{2, true}, locations{6, false}, parentKeys{2, true};
  CountingIndex children{5, true}, marriageKeys{7, true};
  MemoryFamilyLines lines;
  MapTextDates textDates;
  Persons persons{PersonFiles{personFile, names, children, spouses, marriageKeys, locations},
                  nullptr};
  FamilyFiles files{marriageFile, christenFile, parentKeys, lines, textDates};
  Marriages marriages{persons, files};
  NoEventLines events;
  DateSettings dates;
  ResearcherLine researcher = ResearcherLine::FromRecord(std::string("Jane Roe") + '\0' + "Salem");
  FamilyReportSource source{persons, marriages, lines, textDates, events};
  ReportParts parts{screen, keys, editor, prompts, channel, researcher, settings, dates, source};
  int root = 0, top = 0;
};

template <typename F>
void RunChart(benchmark::State& state, F chart, bool pedigree = true) {
  ChartBench b(pedigree);
  const int64_t records = b.personFile.reads, keys = b.children.reads + b.marriageKeys.reads;
  for (auto _ : state) chart(b);
  const double n = static_cast<double>(state.iterations());
  state.counters["person reads"] = static_cast<double>(b.personFile.reads - records) / n;
  state.counters["index reads"] =
      static_cast<double>(b.children.reads + b.marriageKeys.reads - keys) / n;
}

void BM_AhnentafelPrinted(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    AhnentafelChart chart(b.parts, b.screen.Buf(Buffer::kAhnentafelImage));
    chart.Chart(b.root, code::kShiftF5);
  });
}
BENCHMARK(BM_AhnentafelPrinted)->Unit(benchmark::kMicrosecond);

void BM_SingleSurnameTafel(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    AhnentafelChart chart(b.parts, b.screen.Buf(Buffer::kAhnentafelImage));
    chart.Chart(b.root, code::kAltF5);
  });
}
BENCHMARK(BM_SingleSurnameTafel)->Unit(benchmark::kMicrosecond);

// The root has no descendants: the list starts from a man of the top generation, whose line
// runs down to the root.
void BM_DescendantListPrinted(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    ScreenBuffer prepared{};
    DescendantList list(b.parts, prepared);
    list.List(b.top, true);
  });
}
BENCHMARK(BM_DescendantListPrinted)->Unit(benchmark::kMicrosecond);

void BM_PedigreeChartPrinted(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    PedigreeChart chart(b.parts);
    chart.Print(b.root);
  });
}
BENCHMARK(BM_PedigreeChartPrinted)->Unit(benchmark::kMicrosecond);

// One picture of the pedigree screen: the table of 32 and the fifteen positions drawn.
void BM_PedigreeScreenPicture(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    PedigreeScreenState kept;
    PedigreeScreen screen(b.parts, kept);
    screen.Draw(b.root);
  });
}
BENCHMARK(BM_PedigreeScreenPicture)->Unit(benchmark::kMicrosecond);

// The ancestor display's preparation: the table of 128 and the six rows of brackets.
void BM_AncestorDisplayDiagram(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    AncestorTable table(AncestorDisplay::kTableSlots);
    SourcePedigree pedigree(b.source);
    AncestorTableFill(pedigree, b.root, table);
    size_t cells = 0;
    for (int i = 1; i <= 6; ++i) cells += AncestorDiagramRow(table, i).size();
    benchmark::DoNotOptimize(cells);
  });
}
BENCHMARK(BM_AncestorDisplayDiagram)->Unit(benchmark::kMicrosecond);

// The sheets' event records: none, so that the figures are the sheets' own.
struct NoSheetRecords : SheetRecords {
  std::optional<ChristeningRecord> ChristeningOf(int, const PersonRecord&) override { return {}; }
  std::optional<ImmigrationRecord> ImmigrationOf(int, const PersonRecord&) override { return {}; }
  std::optional<WillRecord> WillOf(int, const PersonRecord&) override { return {}; }
  std::optional<SheetBurial> BurialOf(int, const PersonRecord&) override { return {}; }
  std::optional<OrdinanceRecord> OrdinancesOf(const PersonRecord&) override { return {}; }
  std::vector<Citation> SourcesOf(const PersonRecord&) override { return {}; }
  std::vector<ParentRecord> ParentRecordsOf(int) override { return {}; }
  std::vector<int> NamingAsSpouse(int) override { return {}; }
  std::optional<std::vector<std::string>> HistoryNotes(int) override { return {}; }
};
struct NoSheetLines : FamilySheetLines {
  std::vector<std::string> MarriageLines(int, int) override { return {}; }
  std::vector<std::string> ChildrenLines(int) override { return {}; }
};

// The extended family report of a couple with ten children and thirty grandchildren.
void BM_ExtendedFamilyReport(benchmark::State& state) {
  RunChart(
      state,
      [](ChartBench& b) {
        NoSheetRecords records;
        NoSheetLines lines;
        FamilyGroupSheet(b.parts, records, lines)
            .PrintSheet(b.root, b.top, FamilyReportKind::kExtended);
      },
      false);
}
BENCHMARK(BM_ExtendedFamilyReport)->Unit(benchmark::kMicrosecond);

struct BenchBrowse : NamesListBrowse {
  BenchBrowse(ChartBench& b)
      : given(ListKind::kGivenNames, scratch, b.persons),
        locations(ListKind::kLocations, scratch, b.persons),
        names(b.names) {}
  SearchList& GivenNames() override { return given; }
  SearchList& Locations() override { return locations; }
  KeyIndex& NameIndex() override { return names; }
  int Browsed() override { return 0; }
  void KeepInLine(int) override {}
  MemorySearchScratch scratch;
  SearchList given, locations;
  KeyIndex& names;
};

// The printed names list of every person of the 500-person pedigree, by number.
void BM_NamesListPrinted(benchmark::State& state) {
  RunChart(state, [](ChartBench& b) {
    BenchBrowse browse(b);
    ScreenBuffer strip{};
    int row = kNamesFirstRow;
    NamesList list(b.parts, browse, strip, row);
    platform::KeyEvent esc;
    esc.ascii = 27;
    esc.scan = 1;
    b.hm.Key(esc);
    list.Begin(true);
    list.ScanByNumber(1);
    list.End();
  });
}
BENCHMARK(BM_NamesListPrinted)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kscrib
