// The save file: building and encoding a typical progress record, writing it
// to disk the way the game does (temporary file, flush, rename), and loading
// it back. bench/mono_bench.sh measures .NET's BinaryFormatter (Mono) on the
// same record for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "content/catalogue.h"
#include "data/data_controller.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/files.h"

namespace {

// A player a few hours in: catalogue of 6 skins, 4 backgrounds, 14 pickups,
// some of it owned, music packs switched, two friends invited.
void typicalProgress(pv::DataController& d) {
  pv::catalogue::applyCatalogue(d);
  d.treats = 4200;
  d.highScore = 870;
  d.totalTreats = 15300;
  d.skins[2].isUnlocked = true;
  d.backgrounds[1].isUnlocked = true;
  d.pickups[4].upgradedFrequency = true;
  d.musicPacks->set("calmMusic", true);
  d.friendsInvitedThisWeek->add("1234567890", pv::DateTime::fromCivil(2024, 3, 30, 21, 15, 0));
  d.friendsInvitedThisWeek->add("9876543210", pv::DateTime::fromCivil(2024, 7, 14, 8, 5, 9));
  d.totalGamesPlayed = 40;
  d.leaderboardsName = "Whiskers";
}

pv::GameData typicalGameData() {
  static pv::DataController d;
  static bool ready = false;
  if (!ready) typicalProgress(d), ready = true;
  pv::GameData g;
  g.treats = d.treats;
  g.highScore = d.highScore;
  g.settings = d.settings;
  g.skins.resize(d.skins.size());
  g.backgrounds.resize(d.backgrounds.size());
  g.pickups.resize(d.pickups.size());
  g.skins[2].isUnlocked = true;
  g.musicPacks = d.musicPacks;
  g.friendsInvitedThisWeek = d.friendsInvitedThisWeek;
  g.totalTreats = d.totalTreats;
  g.totalGamesPlayed = d.totalGamesPlayed;
  g.leaderboardsName = d.leaderboardsName;
  return g;
}

void Serialize(benchmark::State& state) {
  const pv::GameData g = typicalGameData();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = pv::savedata::serialize(g);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Serialize)->Unit(benchmark::kMicrosecond);

void Deserialize(benchmark::State& state) {
  const auto bytes = pv::savedata::serialize(typicalGameData());
  for (auto _ : state) {
    auto g = pv::savedata::deserialize(bytes, pv::GameData{});
    if (!g) {
      state.SkipWithError(g.why().c_str());
      break;
    }
    benchmark::DoNotOptimize(g->treats);
  }
}
BENCHMARK(Deserialize)->Unit(benchmark::kMicrosecond);

std::filesystem::path benchDir() {
  auto dir = std::filesystem::temp_directory_path() / ("pawvale-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A whole saveToFile: build, encode, temporary file, fsync, rename, fsync of
// the folder. The disk's flush dominates.
void SaveToDisk(benchmark::State& state) {
  auto dir = benchDir();
  pv::Files::setDataDir(dir);
  pv::DataController d;
  typicalProgress(d);
  for (auto _ : state) d.saveToFile();
  std::filesystem::remove_all(dir);
}
BENCHMARK(SaveToDisk)->Unit(benchmark::kMicrosecond);

// Reading the file and taking it in, as the start-up does.
void LoadFromDisk(benchmark::State& state) {
  auto dir = benchDir();
  auto file = dir / "data";
  if (!pv::savefile::replace(file, pv::savedata::serialize(typicalGameData())))
    state.SkipWithError("no file");
  for (auto _ : state) {
    auto bytes = pv::savefile::readAll(file);
    auto g = pv::savedata::deserialize(*bytes, pv::GameData{});
    if (!g) {
      state.SkipWithError(g.why().c_str());
      break;
    }
    benchmark::DoNotOptimize(g->treats);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(LoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
