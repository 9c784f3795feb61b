// Bytes and time per frame of the diff renderer: typing one character into a form field,
// and a change of the whole screen.
#include <benchmark/benchmark.h>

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

void BM_TypeOneCharacter(benchmark::State& state) {
  VideoMemory v;
  DrawForm(v);
  RenderOptions options{ColorMode::k256};
  options.synchronized = state.range(0) != 0;
  Renderer r(options);
  std::string out;
  r.Render(v, out);
  int col = 17;
  size_t bytes = 0, frames = 0;
  v.SetCursor(col, 5);
  r.Render(v, out);
  for (auto _ : state) {
    v.Put(col, 5, 'a' + (col % 26), 0x1F);
    col = col >= 60 ? 17 : col + 1;
    v.SetCursor(col, 5);
    out.clear();
    r.Render(v, out);
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_TypeOneCharacter)->Arg(0)->Arg(1);  // without and with synchronized output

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
