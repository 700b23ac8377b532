// The progress bar and the report's statistics.

#include "app/headless/progress.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/balance/balance_report.h"

namespace pv {
namespace {

TEST(ProgressBar, ShowsDoneRateAndTimeLeft) {
  // A quarter of 20 cells is 5. 25 runs in 10 s make 2.5 per second, so the other 75 need 30 s.
  EXPECT_EQ(ProgressBar::line(25, 100, 10, "runs", 20),
            "[#####---------------] 25/100 runs  2.5 runs/s  0:30 left");
  // With no time elapsed there is no rate to divide by, so rate and time left are omitted.
  EXPECT_EQ(ProgressBar::line(0, 100, 0, "runs", 4), "[----] 0/100 runs");
  EXPECT_EQ(ProgressBar::line(100, 100, 3725, "runs", 4), "[####] 100/100 runs  0.0 runs/s  1:02:05 in all");
}

TEST(ProgressBar, IsSilentWhenNotATerminal) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The inner block destroys the bar before the position is read, so output from its destructor
    // would count too.
    ProgressBar quiet(f, 10, "runs", false);
    quiet.update(5);
  }
  EXPECT_EQ(std::ftell(f), 0L);
  {
    ProgressBar shown(f, 10, "runs", true);
    shown.update(10);
  }
  EXPECT_GT(std::ftell(f), 0L);
  std::fclose(f);
}

TEST(BalanceStatistics, MedianAndNearestRankQuantiles) {
  struct Case {
    std::vector<double> values;
    double median, p10, p90;
  };
  // Quantiles are values from the list, never interpolated: for eleven values 0.1 * 11 = 1.1
  // rounds up to rank 2, which is 20. The median of an even count is the mean of the middle two.
  const std::vector<Case> cases = {
      {{}, 0, 0, 0},
      {{7}, 7, 7, 7},
      {{4, 1, 3, 2}, 2.5, 1, 4},
      {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 60, 20, 100},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(balance::median(c.values), c.median);
    EXPECT_DOUBLE_EQ(balance::quantile(c.values, 0.1), c.p10);
    EXPECT_DOUBLE_EQ(balance::quantile(c.values, 0.9), c.p90);
  }
}

}  // namespace
}  // namespace pv
