#pragma once
// The difficulties of the settings, indexed by DataController::userDifficulty:
// the cat's lives, the run's starting and highest difficulty, the lives a paid
// continue gives back, and the names the menu and the reports show. The cat
// and the run read their values here; retuning one is a change of its row.

#include <vector>

namespace pv {

struct Difficulty {
  const char* name;       // short name, as reports print it
  const char* menuLabel;  // the option of the settings' drop-down
  int lives;              // the cat's lives at the start of a run (its most lives)
  float startDifficulty;  // GameControl::difficulty at the start of a run
  float maxDifficulty;    // ceiling of the difficulty ramp
  int continueLives;      // lives after a paid continue (GameControl's saveHP)
};

// All rows, in the order of the drop-down.
const std::vector<Difficulty>& difficulties();
// The row for a userDifficulty value, or null outside the table (the cat and
// the run then keep their defaults).
const Difficulty* difficultyFor(int userDifficulty);

}  // namespace pv
