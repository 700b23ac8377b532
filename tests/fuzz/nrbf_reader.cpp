// Any bytes: the reader either builds a graph or throws FormatError; the
// save-file loader either fills a GameData or says why not, and throws
// nothing. Whatever the reader builds the writer can write, and any GameData
// the loader fills can be saved. A read depends on its bytes alone, so
// the last input read on this thread (whatever it was) changes nothing.
// Seed corpus: tests/fuzz/corpus/.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/game_data.h"
#include "nrbf/nrbf.h"

namespace {

// What reading gives: the bytes written back, or why it failed.
std::string outcome(std::span<const std::uint8_t> bytes) {
  try {
    pv::nrbf::Document doc = pv::nrbf::read(bytes);
    try {
      auto out = pv::nrbf::write(doc);
      return std::string(out.begin(), out.end());
    } catch (const pv::nrbf::FormatError& e) {
      return std::string("not written: ") + e.what();
    }
  } catch (const pv::nrbf::FormatError& e) {
    return std::string("not read: ") + e.what();
  }
}

// Another stream (a lone string), read between two reads of the same input.
const std::uint8_t kOther[] = {0, 1, 0, 0, 0, 255, 255, 255, 255, 1, 0,   0, 0,
                               0, 0, 0, 0, 6, 1,   0,   0,   0,   1, 'x', 11};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  const std::string first = outcome(bytes);
  outcome(kOther);
  if (outcome(bytes) != first) __builtin_trap();
  if (auto g = pv::savedata::deserialize(bytes, pv::GameData{})) pv::savedata::serialize(*g);
  return 0;
}
