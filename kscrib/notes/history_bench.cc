// Typing into the history notes editor at the end of a 2,000-line note: time per key and the
// bytes the terminal back end sends for it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/notes/history_editor.h"
#include "kscrib/storage/test_dir.h"
#include "platform/terminal/renderer.h"

namespace kscrib {
namespace {

void BM_TypeAtTheEndOfALongNote(benchmark::State& state) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.dir() + "HISTORY");
  std::string file;
  for (int i = 0; i < 2000; ++i) {
    file += "Line " + std::to_string(i) + " of the notes, with a few words of text in it.\r\n";
  }
  testing::WriteAll(dir.dir() + "HISTORY/K1.KSN", file);

  testing::ScreenFixture f;
  testing::RecordingHotKeys hotKeys;
  EntryContext entry;
  FileOpener opener(f.hm.machine().files);
  HistoryNotes notes(f.keys, hotKeys, entry, opener);
  notes.hooks().dataDirectory = [&dir] { return dir.dir(); };
  PersonRecord record;
  f.hm.Ext(0x75);  // Ctrl-End: the end of the last line
  f.RunToEnd([&] {
    Key code = code::kNoOp;
    notes.OpenHistoryNotes(record, 1, code);
  });
  if (notes.text().LineCount() < 2000) state.SkipWithError("the note did not load");
  f.hm.backend.idleLimit = 1 << 30;  // from here on, no key waiting is no end of the script

  platform::terminal::Renderer renderer(
      platform::terminal::RenderOptions{platform::terminal::ColorMode::k256});
  std::string out;
  renderer.Render(f.hm.video(), out);
  const std::string typed = "and more words typed at the end of the text ";
  size_t bytes = 0, keys = 0, at = 0;
  for (auto _ : state) {
    notes.Press(platform::CharKey(typed[at]), false);
    at = (at + 1) % typed.size();
    out.clear();
    renderer.Render(f.hm.video(), out);
    bytes += out.size();
    ++keys;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(keys);
  state.counters["lines"] = notes.text().LineCount();
}
BENCHMARK(BM_TypeAtTheEndOfALongNote);

}  // namespace
}  // namespace kscrib
