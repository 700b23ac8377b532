#include "data/difficulties.h"

#include <cstddef>
#include <limits>

namespace pv {

const std::vector<Difficulty>& difficulties() {
  static const std::vector<Difficulty> rows = {
      {0, "Easy", "Easy", 6, 2.0f, 10.0f, 5},
      {1, "Normal", "Normal", 5, 5.0f, 15.0f, 4},
      {2, "Hard", "Hard", 4, 10.0f, 20.0f, 3},
      // So many lives that a run only ends when the player leaves it; so slow
      // that the difficulty never rises.
      {3, "Zen", "Zen (endless lives)", 10000, 0.2f, 0.2f, 10000},
      // No ceiling: the difficulty rises for as long as the cat lives.
      {4, "Insane", "Insane (no ceiling)", 4, 10.0f, std::numeric_limits<float>::max(), 3},
  };
  return rows;
}

const Difficulty* difficultyFor(int userDifficulty) {
  const int at = menuPositionOf(userDifficulty);
  return at < 0 ? nullptr : &difficulties()[static_cast<std::size_t>(at)];
}

int menuPositionOf(int userDifficulty) {
  const std::vector<Difficulty>& rows = difficulties();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].saved == userDifficulty) return static_cast<int>(i);
  return -1;
}

}  // namespace pv
