#include "data/difficulties.h"

#include <cstddef>
#include <limits>

namespace pv {

const std::vector<Difficulty>& difficulties() {
  static const std::vector<Difficulty> rows = {
      {"Easy", "Easy", 6, 2.0f, 10.0f, 5},
      {"Normal", "Normal", 5, 5.0f, 15.0f, 4},
      {"Hard", "Hard", 4, 10.0f, 20.0f, 3},
      // So many lives that a run only ends when the player leaves it; so slow
      // that the difficulty never rises.
      {"Zen", "Zen (endless lives)", 10000, 0.2f, 0.2f, 10000},
      // No ceiling: the difficulty rises for as long as the cat lives.
      {"Insane", "Insane (no ceiling)", 4, 10.0f, std::numeric_limits<float>::max(), 3},
  };
  return rows;
}

const Difficulty* difficultyFor(int userDifficulty) {
  const std::vector<Difficulty>& rows = difficulties();
  if (userDifficulty < 0 || userDifficulty >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(userDifficulty)];
}

}  // namespace pv
