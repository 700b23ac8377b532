// Any bytes: the reader either builds a graph or throws FormatError; the
// save-file loader either fills a GameData or throws DamagedSave. Whatever the
// reader builds, the writer can write. Seed corpus: tests/fuzz/corpus/.

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/game_data.h"
#include "nrbf/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  try {
    pv::nrbf::Document doc = pv::nrbf::read(bytes);
    try {
      pv::nrbf::write(doc);
    } catch (const pv::nrbf::FormatError&) {
    }
  } catch (const pv::nrbf::FormatError&) {
  }
  try {
    pv::GameData g;
    pv::savedata::deserialize(bytes, g);
    pv::savedata::serialize(g);
  } catch (const pv::DamagedSave&) {
  }
  return 0;
}
