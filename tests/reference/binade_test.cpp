// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "differential.h"
#include "dynamics/binade_table.h"
#include "numeric/extended_sum.h"
#include "reference/long_double.h"

namespace quillmere {
namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

class BinadeSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::kLongDoubleIsExtended) GTEST_SKIP() << "long double has no 64-bit significand here";
  }

  // A term below 2^binade whose sum with a total of that binade often rounds
  // to a tie, or next to one, at the first rounding.
  Extended TermBelow(int binade) {
    const int shift = 1 + static_cast<int>(random_() % 70);
    std::uint64_t significand = random_() | kSignificandTopBit;
    // Bits of the term that fall at the 1/2048 unit and the half unit of the sum.
    const int halfUnitBit = 63 - (shift - 11);
    if (halfUnitBit >= 0 && halfUnitBit < 64 && random_() % 2 == 0) {
      const std::uint64_t below = halfUnitBit == 0 ? 0 : (std::uint64_t{1} << halfUnitBit) - 1;
      significand = (significand & ~below & ~(std::uint64_t{1} << halfUnitBit)) | (std::uint64_t{1} << halfUnitBit);
      if (random_() % 2 == 0 && halfUnitBit > 11) significand |= std::uint64_t{1} << (halfUnitBit - 11 - random_() % 2);
    }
    return {significand, binade - 63 - shift};
  }

  std::mt19937_64 random_{77};
};

// Stepping by whole units reproduces the twice-rounded sum exactly whenever it
// stays in the binade, and flags every sum that leaves it.
TEST_F(BinadeSteps, UnitStepsEqualTheTwiceRoundedSum) {
  int ties = 0;
  for (int i = 0; i < 400000; ++i) {
    const int binade = kLowestBinade + static_cast<int>(random_() % (kHighestBinade - kLowestBinade + 1));
    const double total = std::ldexp(static_cast<double>((random_() >> 11) | (std::uint64_t{1} << 52)), binade - 52);
    const Extended term = TermBelow(binade);
    const RunningTotal before = RunningTotal::Of(total);
    ASSERT_TRUE(before.inTable);
    ASSERT_EQ(Bits(before.Value()), Bits(total));
    const BinadeStep step = StepOf(term, binade);
    ties += step.mask != ~std::uint64_t{0} ? 1 : 0;
    const double expected = static_cast<double>(static_cast<long double>(total) + testing::ToLongDouble(term));
    ASSERT_EQ(Bits(AddExtended(total, term)), Bits(expected));
    RunningTotal after = before;
    after.units = (before.units + step.increment) & step.mask;
    if (after.units < kUnitLimit) {
      ASSERT_EQ(Bits(after.Value()), Bits(expected)) << "binade " << binade << " step " << step.increment;
    } else {
      ASSERT_GE(expected, std::ldexp(1.0, binade + 1));
    }
  }
  EXPECT_GT(ties, 1000);  // the halfway case is exercised, not just possible
}

// The step that carries a total into the next binade, taken in integers.
TEST_F(BinadeSteps, StepsAcrossABinadeEdgeEqualTheTwiceRoundedSum) {
  int across = 0;
  for (int i = 0; i < 400000; ++i) {
    const int binade = kLowestBinade + static_cast<int>(random_() % (kHighestBinade - kLowestBinade));
    // Totals near the top of the binade, terms up to twice the binade's start.
    const std::uint64_t units = kUnitLimit - 1 - (random_() >> (12 + random_() % 52));
    const double total = std::ldexp(static_cast<double>(units), binade - 52);
    const Extended term = TermBelow(binade + 1);
    const BinadeStep step = StepOf(term, binade);
    RunningTotal sum = RunningTotal::Of(total);
    ASSERT_EQ(sum.binade, binade);
    if (((sum.units + step.increment) & step.mask) < kUnitLimit) continue;  // stays in the binade
    const double expected = static_cast<double>(static_cast<long double>(total) + testing::ToLongDouble(term));
    if (!sum.StepAcross(step)) continue;
    ++across;
    ASSERT_EQ(Bits(sum.Value()), Bits(expected)) << "binade " << binade << " units " << units;
  }
  EXPECT_GT(across, 100000);
}

TEST_F(BinadeSteps, TermsOfABinadeOrMoreAlwaysLeaveIt) {
  const BinadeStep step = StepOf(ToExtended(1.0), 0);
  EXPECT_GE(step.increment, kUnitLimit);
  EXPECT_EQ(StepOf(Extended{}, 3).increment, 0u);
}

TEST_F(BinadeSteps, TotalsOutsideTheTableKeepTheirValue) {
  for (double x : {0.0, std::ldexp(1.0, kLowestBinade - 1), std::ldexp(1.0, kHighestBinade + 1)}) {
    const RunningTotal total = RunningTotal::Of(x);
    EXPECT_FALSE(total.inTable);
    EXPECT_EQ(Bits(total.Value()), Bits(x));
  }
}

}  // namespace
}  // namespace quillmere
