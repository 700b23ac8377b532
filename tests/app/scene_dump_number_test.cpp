// The dump's numbers: each float written as the shortest decimal that reads
// back as the same float, the same on every standard library.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/headless/scene_dump.h"

namespace pv::headless {
namespace {

double viaToChars(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

TEST(SceneDumpNumbers, TidyMatchesTheShortestFormOfEveryKindOfFloat) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t b = bits(gen);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v) || v == 0) continue;
    ASSERT_EQ(tidy(v), viaToChars(v)) << "bits " << b;
  }
  for (float v : {0.1f, -4.0f, 5.625f, 1.0f / 3, 0.071f, 0.588f, 1e-40f, 3.4e38f, 16777217.0f})
    EXPECT_EQ(tidy(v), viaToChars(v)) << v;
}

TEST(SceneDumpNumbers, ZeroNanAndInfinities) {
  EXPECT_EQ(tidy(-0.0f), 0.0);
  EXPECT_FALSE(std::signbit(tidy(-0.0f)));
  EXPECT_EQ(tidy(std::nanf("")), 0.0);
  EXPECT_EQ(tidy(INFINITY), INFINITY);
  EXPECT_EQ(tidy(-INFINITY), -INFINITY);
}

}  // namespace
}  // namespace pv::headless
