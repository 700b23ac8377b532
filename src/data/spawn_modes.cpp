/*
 * Holds the fixed list of placement modes, built on the first call.
 */
#include "data/spawn_modes.h"

namespace pv {

const std::vector<SpawnMode>& spawnModes() {
  static const std::vector<SpawnMode> rows = {
      {"scattered", "Scattered items (fast)"},
      {"neat columns", "Neat columns (slow)"},
  };
  return rows;
}

}  // namespace pv
