// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixtures.h"
#include "stats/census.h"
#include "stats/entropy.h"
#include "stats/run_log.h"

namespace quillmere {
namespace {

// Checks the entropy of strategy counts against closed forms, and the census that produces those
// counts from a model's world. This helper divides by kAgentCount whatever the counts add up to,
// so the examples all sum to 2500. The parameterized cases compare both the number and its
// four-decimal text. The last tests go through a Model, where counting has to come before the
// entropy, and reuse one model for two runs to see which counts are carried over.
double Entropy(std::vector<std::int32_t> counts) {
  return EntropyOfCounts(counts.data(), static_cast<int>(counts.size()), kAgentCount);
}

struct EntropyCase {
  std::vector<std::int32_t> counts;
  double exact;
  const char* text;
};

void PrintTo(const EntropyCase& c, std::ostream* os) { *os << c.text; }

class EntropyExamples : public ::testing::TestWithParam<EntropyCase> {};

TEST_P(EntropyExamples, MatchTheClosedFormAndItsFourDecimalText) {
  const EntropyCase& c = GetParam();
  const double h = Entropy(c.counts);
  // The closed form may round differently from the summation, so the number gets a tiny tolerance
  // while the text must match exactly.
  EXPECT_NEAR(h, c.exact, 1e-14);
  EXPECT_EQ(FixedPoint4(h), c.text);
}

// 2500 / 16 is 156.25, so no even split exists: 4 * 157 + 12 * 156 = 628 + 1872 = 2500 is the
// nearest.
std::vector<std::int32_t> NearlyEven16() {
  std::vector<std::int32_t> counts(16, 156);
  for (int i = 0; i < 4; ++i) counts[static_cast<std::size_t>(i)] = 157;
  return counts;
}

// Zero counts must add nothing, although 0 * log(0) would give NaN. For {1875, 625} the sum is
// 0.75 * 0.2877 + 0.25 * 1.3863 = 0.5623.
INSTANTIATE_TEST_SUITE_P(
    Distributions, EntropyExamples,
    ::testing::Values(
        EntropyCase{{2500}, 0.0, "0.0000"}, EntropyCase{{0, 0, 2500, 0}, 0.0, "0.0000"},
        EntropyCase{{1250, 1250}, std::log(2.0), "0.6931"}, EntropyCase{{625, 625, 625, 625}, std::log(4.0), "1.3863"},
        EntropyCase{NearlyEven16(),
                    4 * (157 / 2500.0) * std::log(2500 / 157.0) + 12 * (156 / 2500.0) * std::log(2500 / 156.0),
                    "2.7726"},
        EntropyCase{{2499, 1}, (2499 / 2500.0) * std::log(2500 / 2499.0) + std::log(2500.0) / 2500, "0.0035"},
        EntropyCase{{1875, 625}, 0.75 * std::log(4 / 3.0) + 0.25 * std::log(4.0), "0.5623"}));

TEST(Entropy, UniformIsExactlyZeroAndNearlyEvenStaysBelowLn16) {
  EXPECT_EQ(Entropy({2500}), 0.0);
  // -0.0 compares equal to 0.0, so the line above cannot detect a negative zero; the sign bit can.
  EXPECT_FALSE(std::signbit(Entropy({2500})));
  EXPECT_LT(Entropy(NearlyEven16()), std::log(16.0));
}

TEST(Entropy, OrderOfTheSameCountsChangesAtMostTheLastBit) {
  const double a = Entropy({1875, 625});
  for (const auto& counts : {std::vector<std::int32_t>{625, 1875}, std::vector<std::int32_t>{0, 1875, 0, 625},
                             std::vector<std::int32_t>{0, 0, 625, 0, 0, 1875}}) {
    const double b = Entropy(counts);
    // The gap from a to the next double above it is one unit in the last place, the most that
    // reordering the additions may cost here.
    EXPECT_LE(std::abs(a - b), std::nextafter(a, 1.0) - a);
  }
}

TEST(Entropy, ComputedFromTheWorldCountsStrategyNumbers) {
  // Columns 1 to 25 of 50 hold one strategy and the rest another, 25 * 50 = 1250 agents each.
  auto model = testing::ModelWith(*testing::MakeWorld([](int X, int) { return X <= 25 ? 0b0000u : 0b0100u; }), 1);
  double h = -1;
  ComputeEntropy(*model, h);
  EXPECT_EQ(h, Entropy({1250, 1250}));
}

TEST(Census, DefaultChoicesGiveTheExpectedFirstCensusAndEntropy) {
  Model model;
  FixedClock clock(2024);
  DefaultValues(model, Settings{}, clock);
  CountStrategies(model);
  // 2500 times 0.36, 0.24, 0.24 and 0.16.
  const double expected[] = {900, 600, 600, 400};
  // The square root of the expected count slightly exceeds a binomial standard deviation, so the
  // band is about five deviations wide each way: 900 may vary by 150. Freq counts from 1, the
  // array from 0.
  for (int s = 1; s <= 4; ++s) EXPECT_NEAR(model.Freq[s], expected[s - 1], 5 * std::sqrt(expected[s - 1]));
  double h = 0;
  ComputeEntropy(model, h);
  EXPECT_NEAR(h, 1.346, 0.01);
}

// A four-trait run that ends uniform on strategy 16, then a two-trait run on
// the same model: stale entries above StrategyCount must not leak into Freq.
TEST(Census, SmallerStrategySpaceAfterLargerClearsFreqButLeavesPrevFreq) {
  auto model = std::make_unique<Model>();
  auto allOnes = testing::MakeWorld([](int, int) { return 0b1111u; });
  Settings four;
  four.dimSize = scenarios::kWindowDimSizes[2];
  const auto first = testing::RunOnce(*model, four, 1, allOnes.get());
  // These asserts establish the leftovers the second run needs: without 2500 in entry 16 of both
  // arrays, the checks below would prove nothing.
  ASSERT_EQ(first.result.rounds, 1);
  ASSERT_EQ(model->Freq[16], 2500);
  ASSERT_EQ(model->PrevFreq[16], 2500);

  Settings two;
  two.maxRounds = 2;
  two.distancePar = scenarios::kWindowDistances[0];
  const auto second = testing::RunOnce(*model, two, 2);
  EXPECT_EQ(second.result.rounds, 2);
  int total = 0;
  for (int s = 1; s <= 4; ++s) total += model->Freq[s];
  EXPECT_EQ(total, 2500);
  for (int s = 5; s <= 16; ++s) EXPECT_EQ(model->Freq[s], 0) << s;
  // PrevFreq keeps the first run's value above the four strategies in use, so a reader of it must
  // stop at StrategyCount.
  EXPECT_EQ(model->PrevFreq[16], 2500);
}

}  // namespace
}  // namespace quillmere
