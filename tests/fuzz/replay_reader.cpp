// Any bytes as a replay file: the reader either accepts it, with every input
// event well formed and one scene hash per check, or gives one line saying
// why, with no control character in it. Seed corpus: tests/fuzz/corpus_replay/ (a replay the game wrote).

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto read = pv::replay::fromText(text);
  if (read) {
    const pv::replay::Replay& replay = *read;
    for (const auto& e : replay.events)
      if (!pv::replay::checkEvent(e)) __builtin_trap();
    if (replay.checks.size() != static_cast<std::size_t>(replay.frames / replay.checkEvery)) __builtin_trap();
  } else {
    // One line, with whatever the file held written out: no control characters.
    if (read.why().empty()) __builtin_trap();
    for (char c : read.why())
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
  }
  return 0;
}
