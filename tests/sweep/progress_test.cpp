// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "experiments/outputs/progress.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// Checks the progress line of a sweep, first as text made from counts and seconds, then as written
// to a stream by an object that counts finished runs. The rate divides this process's runs by the
// elapsed time. So 12 runs in 40 s give 0.3 runs/s, and the 1716 runs left need 5720 s, or
// 1:35:20.
TEST(Progress, LineShowsRunsRoundsRateAndTimeLeft) {
  EXPECT_EQ(ProgressLine(12, 1728, 12, 3456, 40.0),
            "12/1728 runs (0.7%), 3456 rounds, 0.3 runs/s, elapsed 0:00:40, left ~1:35:20");
}

TEST(Progress, RateAndTimeLeftCountOnlyTheRunsOfThisProcess) {
  // A resumed sweep: 100 runs were done before; 10 in the last 100 s.
  EXPECT_EQ(ProgressLine(110, 120, 10, 50, 100.0),
            "110/120 runs (91.7%), 50 rounds, 0.1 runs/s, elapsed 0:01:40, left ~0:01:40");
  // With no run finished in this process the rate is 0, so there is no time left to work out.
  EXPECT_EQ(ProgressLine(100, 120, 0, 0, 3.0),
            "100/120 runs (83.3%), 0 rounds, 0 runs/s, elapsed 0:00:03, left unknown");
  EXPECT_EQ(ProgressLine(120, 120, 20, 60, 3661.0),
            "120/120 runs (100.0%), 60 rounds, 0.00546 runs/s, elapsed 1:01:01, left 0:00:00");
}

TEST(Progress, StaysQuietWhenOffAndEndsWithALineWhenAskedFor) {
  std::ostringstream quiet;
  {
    Progress progress(quiet, ProgressMode::kOff, 3, 0);
    progress.RunFinished();
  }
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream lines;
  {
    // One run counts as done beforehand, so two calls reach 3/3. The text is read after the scope
    // ends, once the destructor has run.
    Progress progress(lines, ProgressMode::kLines, 3, 1);
    progress.RunFinished();
    progress.RunFinished();
  }
  EXPECT_EQ(lines.str().rfind("sweep: 3/3 runs (100.0%)", 0), 0u) << lines.str();
  EXPECT_FALSE(IsTerminal(lines));
}

}  // namespace
}  // namespace quillmere::cli
