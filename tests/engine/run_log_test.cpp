// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "stats/run_log.h"

namespace quillmere {
namespace {

// Whole strings are compared, so the spacing counts as much as the digits: one space on each side
// of the colon, two before the entropy.
TEST(RunLog, LinesHaveTheirExactForms) {
  EXPECT_EQ(StartLine(0, 0.0), "0 : 0.0000");
  EXPECT_EQ(StartLine(0, 1.34627), "0 : 1.3463");
  EXPECT_EQ(RoundLine(1, 0, 0.0), "1 : 0  0.0000");
  EXPECT_EQ(RoundLine(12, 0, std::log(2.0)), "12 : 0  0.6931");
  EXPECT_EQ(RoundLine(500, 2500, std::log(16.0)), "500 : 2500  2.7726");
  EXPECT_EQ(kClosingLine, "Normal End of Job");
}

// The edge cases are the sign and the carry: -0.0 prints without a minus, 0.00004 falls to 0.0000,
// and 0.99996 carries into the whole digit.
TEST(RunLog, FixedPointRoundsToFourDecimals) {
  const std::pair<double, const char*> cases[] = {{0.0, "0.0000"},           {-0.0, "0.0000"},
                                                  {std::log(4.0), "1.3863"}, {std::log(16.0), "2.7726"},
                                                  {0.00004, "0.0000"},       {0.99996, "1.0000"}};
  for (auto [value, text] : cases) EXPECT_EQ(FixedPoint4(value), text) << value;
}

// Only the mark inside the number changes.
TEST(RunLog, DecimalSeparatorFollowsTheCaller) {
  EXPECT_EQ(RoundLine(3, 17, std::log(2.0), ','), "3 : 17  0,6931");
  EXPECT_EQ(StartLine(0, 0.0, ','), "0 : 0,0000");
}

}  // namespace
}  // namespace quillmere
