// Result: what the outside world can make fail is returned as a value, ok
// (with the value, if any) or one line that says why not.

#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pv {
namespace {

Result<int> half(int n) {
  if (n % 2) return fail(std::to_string(n) + " is odd");
  return n / 2;
}

// A failure passed on unchanged by a caller that adds nothing.
Result<> halfTwice(int n, int& out) {
  auto once = half(n);
  if (!once) return once.failure();
  auto twice = half(*once);
  if (!twice) return twice.failure();
  out = *twice;
  return {};
}

TEST(Result, OkByDefaultAndFailedWithItsLine) {
  struct Case {
    Result<> result;
    bool ok;
    std::string why;
  };
  const Case cases[] = {
      {Result<>(), true, ""},
      {fail("cannot open data: No such file or directory"), false,
       "cannot open data: No such file or directory"},
      // A failure without words is still a failure.
      {fail(""), false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.ok(), c.ok) << c.why;
    EXPECT_EQ(static_cast<bool>(c.result), c.ok) << c.why;
    EXPECT_EQ(c.result.why(), c.why);
  }
}

TEST(Result, HoldsTheValueOrWhyNotAndPassesFailuresOn) {
  struct Case {
    int n;
    bool ok;
    int value;
    std::string why;
  };
  const Case cases[] = {{8, true, 2, ""}, {6, false, 0, "3 is odd"}, {5, false, 0, "5 is odd"}};
  for (const Case& c : cases) {
    int out = -1;
    Result<> r = halfTwice(c.n, out);
    EXPECT_EQ(r.ok(), c.ok) << c.n;
    EXPECT_EQ(r.why(), c.why) << c.n;
    EXPECT_EQ(out, c.ok ? c.value : -1) << c.n << ": a failure leaves the output alone";
  }
  auto r = half(4);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, 2);
  EXPECT_EQ(r.why(), "");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
  auto make = [](bool ok) -> Result<std::unique_ptr<int>> {
    if (!ok) return fail("no part");
    return std::make_unique<int>(7);
  };
  auto good = make(true);
  ASSERT_TRUE(good);
  std::unique_ptr<int> taken = std::move(good).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
  auto bad = make(false);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.why(), "no part");
}

}  // namespace
}  // namespace pv
