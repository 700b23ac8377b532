#pragma once
// The difficulties of the settings: the number the save file keeps for each
// (DataController::userDifficulty), the cat's lives, the run's starting and
// highest difficulty, the lives a paid continue gives back, and the names the
// menu and the reports show. The cat and the run read their values here;
// retuning one is a change of its row.
//
// The saved number is the row's own and never changes: a save made by an
// earlier build names its difficulty by it. The rows' order is only the order
// of the drop-down, so a new difficulty may go anywhere in the list, with a
// number no row has used before.

#include <vector>

namespace pv {

struct Difficulty {
  int saved;              // the value of userDifficulty that chooses it
  const char* name;       // short name, as reports print it
  const char* menuLabel;  // the option of the settings' drop-down
  int lives;              // the cat's lives at the start of a run (its most lives)
  float startDifficulty;  // GameControl::difficulty at the start of a run
  float maxDifficulty;    // ceiling of the difficulty ramp
  int continueLives;      // lives after a paid continue (GameControl's saveHP)
};

// All rows, in the order of the drop-down.
const std::vector<Difficulty>& difficulties();
// The row for a userDifficulty value, or null when no row has that number
// (the cat and the run then keep their defaults).
const Difficulty* difficultyFor(int userDifficulty);
// Where a userDifficulty value stands in the drop-down, or -1.
int menuPositionOf(int userDifficulty);

}  // namespace pv
