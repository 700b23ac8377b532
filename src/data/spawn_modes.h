#pragma once
// The item placement modes of the settings. DataController::spawnMode is a
// row's position here, so rows are only ever appended. The run reads the mode
// as 0 or not 0 (the pool, the scrolling and the scroll speed).

#include <vector>

namespace pv {

struct SpawnMode {
  const char* name;       // short name, as reports print it
  const char* menuLabel;  // the option of the settings' drop-down
};

// All rows, in the order of the drop-down and of the saved number.
const std::vector<SpawnMode>& spawnModes();

}  // namespace pv
