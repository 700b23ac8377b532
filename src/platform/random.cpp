/*
 * Produces random numbers from two kinds of generator with the same stepping: one shared by the
 * whole program, and separate ones created from a seed. Both spread their seed through splitmix.
 * With a master set, clockSeed derives seeds from it and a counter, so the order of calls decides
 * which seed each caller gets.
 */
#include "platform/random.h"

#include <chrono>
#include <optional>

namespace pv {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

struct Xorshift {
  std::uint64_t s[2] = {1, 2};
  void seed(std::uint64_t v) {
    s[0] = splitmix(v);
    s[1] = splitmix(v);
    // An all-zero state would yield 0 forever, since shifts and xors of zeros stay zero.
    if (!s[0] && !s[1]) s[1] = 1;
  }
  std::uint64_t next() {
    std::uint64_t a = s[0], b = s[1];
    s[0] = b;
    a ^= a << 23;
    s[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s[1] + b;
  }
};

Xorshift shared;
std::optional<std::uint64_t> master;
std::uint64_t masterCounter = 0;
}  // namespace

void Random::initState(int seed) {
  // Going through 32 unsigned bits stops sign extension: -1 becomes 4294967295.
  shared.seed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
}

float Random::value() {
  // 24 random bits over [0, 1], both ends included.
  return static_cast<float>(shared.next() >> 40) / static_cast<float>((1u << 24) - 1);
}

SystemRandom::SystemRandom(int seed) {
  std::uint64_t v = static_cast<std::uint32_t>(seed);
  s_[0] = splitmix(v);
  s_[1] = splitmix(v);
  if (!s_[0] && !s_[1]) s_[1] = 1;
}

std::uint64_t SystemRandom::nextBits() {
  std::uint64_t a = s_[0], b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s_[1] + b;
}

int SystemRandom::next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the full int span would overflow an int.
  std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t r;
  // The limit is a multiple of the range. For a range of 10 the top six 64-bit values are drawn
  // again, as they would favour the remainders 0 to 5.
  do r = nextBits();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % range));
}

void Seeds::setMaster(std::uint64_t seed) {
  master = seed;
  // Restarting the counter makes the same master give the same seeds again.
  masterCounter = 0;
  Random::initState(static_cast<int>(seed));
}

void Seeds::clearMaster() { master.reset(); }

Seeds::State Seeds::save() {
  State s;
  s.hasMaster = master.has_value();
  // A stored 0 may also be a real master, so restore relies on hasMaster.
  s.master = master.value_or(0);
  s.counter = masterCounter;
  s.shared[0] = shared.s[0];
  s.shared[1] = shared.s[1];
  return s;
}

void Seeds::restore(const State& s) {
  if (s.hasMaster)
    master = s.master;
  else
    master.reset();
  masterCounter = s.counter;
  shared.s[0] = s.shared[0];
  shared.s[1] = s.shared[1];
}

int Seeds::clockSeed() {
  if (master) {
    std::uint64_t x = *master * 1000003ULL + (++masterCounter);
    // The mask keeps 31 bits, so the seed is never negative.
    return static_cast<int>(splitmix(x) & 0x7FFFFFFF);
  }
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  static std::uint64_t bump = 0;
  // The growing bump gives calls within one clock tick different inputs.
  std::uint64_t x = static_cast<std::uint64_t>(now) + (++bump);
  return static_cast<int>(splitmix(x) & 0x7FFFFFFF);
}

SystemRandom clockSeededRandom() { return SystemRandom(Seeds::clockSeed()); }

}  // namespace pv
