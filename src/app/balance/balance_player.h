#pragma once
// One player of the balance report: a fresh (or given) save, its own seed,
// the autoplay playing a number of runs at one difficulty and item placement.
// Each finished run is one JSON line on `out`, as soon as it is done:
//
//   {"run":1,"score":83,"seconds":66.2,"continues":0,"livesLost":11,
//    "lostBy":{"Doggo":6,"Lightning":3,"Poison":2},"treatsEarned":83,
//    "treats":83,"sessionSeconds":101.5,"unlocked":[false,...],"canBuyAll":false,
//    "earnedShop":false,"ended":"game over"}
//
// "unlocked" are the seven unlock steps after the run, "canBuyAll" whether
// the treats in hand would pay for everything the shops still sell,
// "earnedShop" whether the lifetime treats would.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace pv::balance {

struct PlayerSetup {
  int difficulty = 0;  // the menu's list: 0 Easy ... 4 Insane
  int spawnMode = 0;   // 0 scattered, 1 neat columns
  std::uint64_t seed = 1;
  int runs = 10;
  double maxRunMinutes = 20;  // a run this long is left (endless lives never end one)
  std::filesystem::path dataDir;
  std::filesystem::path save;  // empty: a new player
};

// Plays in this process (which it takes over: the engine, the seeds and the
// data directory are process-wide). Returns 0, or 2 with one line on `err`.
int playBalancePlayer(const PlayerSetup& setup, std::ostream& out, std::ostream& err);

// The clock every balance player starts at, so runs repeat.
inline constexpr const char* kBalanceClock = "2026-06-01T12:00:00";

}  // namespace pv::balance
