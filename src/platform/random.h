#pragma once
// Random numbers. Every seed comes from one place: with a master seed set
// (--seed), every generator "seeded from the clock" gets the next number of a
// fixed sequence, so a run is repeatable.

#include <cstdint>

namespace pv {

// The engine's shared generator.
namespace Random {
void initState(int seed);
// Uniform in [0, 1].
float value();
}  // namespace Random

// An integer generator of the kind the game creates per use.
class SystemRandom {
 public:
  explicit SystemRandom(int seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int next(int minInclusive, int maxExclusive);
  int next(int maxExclusive) { return next(0, maxExclusive); }

 private:
  std::uint64_t nextBits();
  std::uint64_t s_[2];
};

namespace Seeds {
// Sets the master seed; from now on clock seeds follow it.
void setMaster(std::uint64_t seed);
void clearMaster();
// Where the seeds stand: a run of its own (the daily run) takes its seeds
// from a master of its own and puts the old sequence back afterwards, so the
// runs after it go on as they would have.
struct State {
  bool hasMaster = false;
  std::uint64_t master = 0;
  std::uint64_t counter = 0;
  std::uint64_t shared[2] = {0, 0};
};
State save();
void restore(const State& state);
// A seed "from the clock".
int clockSeed();
}  // namespace Seeds

// A new generator seeded from the clock.
SystemRandom clockSeededRandom();

}  // namespace pv
