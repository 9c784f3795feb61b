// Bytes and time per frame of the diff renderer: typing one character into a form field
// (overtyped with the cursor moving on, and at the end of the field where the cursor stays),
// a character inserted and deleted again, which moves the rest of the field, and a change of
// the whole screen. The
// keystroke benchmarks fail when a frame costs more than the renderer promises: the
// character and at most 2 bytes, or for a frame of one row its cells and one cursor move,
// synchronized output on or off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/terminal/renderer.h"

namespace platform::terminal {
namespace {

// A form-like screen: a title bar, labelled fields in another colour, a status line.
void DrawForm(VideoMemory& v) {
  for (int col = 1; col <= 80; ++col) v.Put(col, 1, ' ', 0x70);
  for (int row = 3; row <= 22; row += 2) {
    const char* label = "Given names :";
    for (int i = 0; label[i]; ++i) v.Put(3 + i, row, static_cast<uint8_t>(label[i]), 0x0E);
    for (int col = 17; col <= 60; ++col) v.Put(col, row, 0xFA, 0x1F);
  }
  for (int col = 1; col <= 80; ++col) v.Put(col, 25, ' ', 0x30);
}

// The mean and the largest frame in bytes, as counters.
void SetByteCounters(benchmark::State& state, size_t most, size_t bytes, size_t frames) {
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
  state.counters["most_bytes"] = static_cast<double>(most);
}

Renderer FormRenderer(VideoMemory& v, bool synchronized) {
  DrawForm(v);
  RenderOptions options{ColorMode::k256};
  options.synchronized = synchronized;
  Renderer r(options);
  std::string out;
  r.Render(v, out);
  return r;
}

// Overtype mode: the character goes where the cursor is and the cursor moves on.
void BM_TypeOneCharacter(benchmark::State& state) {
  VideoMemory v;
  Renderer r = FormRenderer(v, state.range(0) != 0);
  std::string out;
  // One character typed before the measured ones: the frame before was the status line, in
  // another colour, and the first character in the field's colour carries its SGR.
  v.Put(17, 5, 'a', 0x1F);
  int col = 18, n = 0;
  size_t bytes = 0, frames = 0, most = 0;
  v.SetCursor(col, 5);
  r.Render(v, out);
  for (auto _ : state) {
    // 23 letters over the 44 columns: each pass through the field types other ones.
    v.Put(col, 5, static_cast<uint8_t>('a' + n++ % 23), 0x1F);
    const int next = col >= 60 ? 17 : col + 1;
    v.SetCursor(next, 5);
    out.clear();
    r.Render(v, out);
    // The jump back from the end of the field to its start is a cursor move, not a keystroke.
    if (next > col) {
      most = std::max(most, out.size());
      bytes += out.size();
      ++frames;
    }
    col = next;
    benchmark::DoNotOptimize(out.data());
  }
  SetByteCounters(state, most, bytes, frames);
  if (most > 1 + 2) state.SkipWithError("a typed character cost more than itself and 2 bytes");
}
BENCHMARK(BM_TypeOneCharacter)->Arg(0)->Arg(1);  // without and with synchronized output

// The last column of a field: each character typed replaces the one before and the cursor
// stays on it.
void BM_TypeAtFieldEnd(benchmark::State& state) {
  VideoMemory v;
  Renderer r = FormRenderer(v, state.range(0) != 0);
  std::string out;
  v.Put(60, 5, 'a', 0x1F);  // the first character, with its SGR and cursor move, not measured
  v.SetCursor(60, 5);
  r.Render(v, out);
  size_t bytes = 0, frames = 0, most = 0;
  int n = 1;
  for (auto _ : state) {
    v.Put(60, 5, 'a' + (n++ % 26), 0x1F);
    out.clear();
    r.Render(v, out);
    most = std::max(most, out.size());
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  SetByteCounters(state, most, bytes, frames);
  if (most > 1 + 2) state.SkipWithError("a typed character cost more than itself and 2 bytes");
}
BENCHMARK(BM_TypeAtFieldEnd)->Arg(0)->Arg(1);

// Insert mode in a field of 44 cells: a character typed at its start pushes the text right
// and the cursor moves on; Left and Del take it out again. The two frames that change cells
// are measured (every cell of the field changes, as the text shifts).
void BM_InsertAndDeleteInRow(benchmark::State& state) {
  VideoMemory v;
  Renderer r = FormRenderer(v, state.range(0) != 0);
  std::string out;
  const std::string plain = "Margaret Elizabeth Anne Tudor of Richmond   ";
  const std::string inserted = "XMargaret Elizabeth Anne Tudor of Richmond  ";
  auto fill = [&](const std::string& text) {
    for (int i = 0; i < 44; ++i) v.Put(17 + i, 5, static_cast<uint8_t>(text[i]), 0x1F);
  };
  fill(plain);
  v.SetCursor(17, 5);
  r.Render(v, out);
  size_t bytes = 0, frames = 0, most = 0;
  auto measured = [&] {
    out.clear();
    r.Render(v, out);
    most = std::max(most, out.size());
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  };
  for (auto _ : state) {
    fill(inserted);  // X typed
    v.SetCursor(18, 5);
    measured();
    v.SetCursor(17, 5);  // Left
    out.clear();
    r.Render(v, out);
    fill(plain);  // Del
    measured();
  }
  SetByteCounters(state, most, bytes, frames);
  // The changed cells (the 44 of the field, ASCII) and one cursor move (CSI 18G).
  if (most > 44 + 5) state.SkipWithError("a frame of one row cost more than its cells");
}
BENCHMARK(BM_InsertAndDeleteInRow)->Arg(0)->Arg(1);

void BM_FullScreenChange(benchmark::State& state) {
  VideoMemory a, b;
  DrawForm(a);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      b.Put(col, row, static_cast<uint8_t>(0xB0 + (row + col) % 48),
            static_cast<uint8_t>(((row * 7 + col / 10) & 0x7F) | 0x01));
    }
  }
  Renderer r(RenderOptions{static_cast<ColorMode>(state.range(0))});
  std::string out;
  r.Render(a, out);
  size_t bytes = 0, frames = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    r.Render(flip ? a : b, out);
    flip = !flip;
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_FullScreenChange)
    ->Arg(static_cast<int>(ColorMode::k16))
    ->Arg(static_cast<int>(ColorMode::k256))
    ->Arg(static_cast<int>(ColorMode::kTrueColor));

}  // namespace
}  // namespace platform::terminal
