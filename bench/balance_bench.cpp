// The balance report's speed: autoplay runs per second on one core, as one of
// its player processes plays them (the report runs `--jobs` of these at once,
// so its rate is about this times the jobs). Each iteration is a new player
// playing two runs on Normal from a new save.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/balance/balance_player.h"

namespace pv {
namespace {

void BM_BalanceRuns(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "pawvale-balance-bench";
  long long runs = 0;
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    fs::create_directories(root);
    balance::PlayerSetup setup;
    setup.difficulty = 1;
    setup.seed = seed++;
    setup.runs = 2;
    setup.dataDir = root;
    std::ostringstream out, err;
    state.ResumeTiming();
    if (balance::playBalancePlayer(setup, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) ++runs;
    auto last = out.str().rfind("\"sessionSeconds\":");
    if (last != std::string::npos) gameSeconds += std::stod(out.str().substr(last + 17));
  }
  fs::remove_all(root);
  state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceRuns)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace pv
