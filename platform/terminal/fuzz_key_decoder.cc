// Arbitrary input bytes at arbitrary times: the decoder must never crash, never hang, keep
// its pending input bounded, and have nothing left waiting once every timeout has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  platform::terminal::KeyDecoder decoder(data[0] % 100);
  std::deque<platform::KeyEvent> out;
  int64_t now = 0;
  size_t i = 1;
  // Chunks: [length] [milliseconds since the previous chunk] [bytes...]
  while (i + 2 <= size) {
    size_t len = data[i] % 32;
    now += data[i + 1] * 4;
    i += 2;
    if (len > size - i) len = size - i;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), len), now, out);
    i += len;
    int wait = decoder.MsUntilTimeout(now);
    if (wait > 100) std::abort();  // a wait beyond the Esc timeout
    if (out.size() > 1u << 16) out.clear();
  }
  now += 10000;
  decoder.Tick(now, out);
  if (decoder.MsUntilTimeout(now) != -1) std::abort();
  for (const platform::KeyEvent& e : out) {
    if (e.ascii == 0 && e.scan == 0 && !e.ctrl) std::abort();  // an empty event
  }
  decoder.TakeBeeps();
  return 0;
}
