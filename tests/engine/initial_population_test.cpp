// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine_fixtures.h"

namespace quillmere {
namespace {

// Shares over several fixed seeds. The seeds make every figure deterministic;
// the tolerances (five standard deviations) only say how close the draw must be.
constexpr int kSeeds = 4;

// Both arguments are 0-based positions in the scenarios' tables, not the values themselves:
// dimSizeItem 0, 1 and 2 give a DimSize of 1, 2 and 4. Every other setting keeps its default.
Settings SettingsFor(int initialDistItem, int dimSizeItem) {
  Settings s;
  s.initialDist = scenarios::kWindowInitialDists[static_cast<std::size_t>(initialDistItem)];
  s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)];
  return s;
}

// Adds up the 0/1 trait values of every agent over kSeeds populations, then divides by the number
// of agents drawn, which leaves the share of ones for each trait. Traits count from 1, so element
// 0 stays 0 and is not a share.
std::array<double, kTraitSlots + 1> TraitOneShares(int initialDistItem) {
  std::array<double, kTraitSlots + 1> share{};
  Model model;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    FixedClock clock(static_cast<std::uint64_t>(seed));
    DefaultValues(model, SettingsFor(initialDistItem, 1), clock);
    for (int X = 1; X <= kGridSize; ++X) {
      for (int Y = 1; Y <= kGridSize; ++Y) {
        for (int k = 1; k <= kTraitSlots; ++k) share[static_cast<std::size_t>(k)] += model.World(X, Y).Strategy[k];
      }
    }
  }
  for (double& s : share) s /= kSeeds * kAgentCount;
  return share;
}

// Tallies agents by strategy number over the same seeds. Strategy numbers start at 1 and a DimSize
// of 4 gives at most 16, hence 17 elements with element 0 unused; a larger DimSize would index
// past the end.
std::array<double, 17> StrategyShares(int initialDistItem, int dimSizeItem) {
  std::array<double, 17> share{};
  Model model;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    FixedClock clock(static_cast<std::uint64_t>(seed));
    DefaultValues(model, SettingsFor(initialDistItem, dimSizeItem), clock);
    for (int X = 1; X <= kGridSize; ++X) {
      for (int Y = 1; Y <= kGridSize; ++Y) share[model.StrategyNo(X, Y)] += 1.0;
    }
  }
  for (double& s : share) s /= kSeeds * kAgentCount;
  return share;
}

// Five standard deviations of a share estimated from kSeeds * kAgentCount independent draws. With
// 10,000 draws and p = 0.5 that is 5 * 0.005 = 0.025. At p = 0 or 1 it is 0, so only an exact
// match passes.
double Tolerance(double p) { return 5.0 * std::sqrt(p * (1 - p) / (kSeeds * kAgentCount)); }

// The populations are set up with a DimSize of 2, yet all trait slots are checked: the slots
// beyond DimSize are drawn with the same probability.
TEST(InitialPopulation, IndependentItemsSetEveryTraitWithTheirProbability) {
  for (auto [item, t] : {std::pair{0, 0.5}, std::pair{1, 0.4}}) {
    const auto share = TraitOneShares(item);
    for (int k = 1; k <= kTraitSlots; ++k)
      EXPECT_NEAR(share[static_cast<std::size_t>(k)], t, Tolerance(t)) << "trait " << k;
  }
}

TEST(InitialPopulation, RatioItemsDrawTheOtherTraitsAsFairCoins) {
  for (int item : {2, 3}) {
    const auto share = TraitOneShares(item);
    // Starts at trait 3 because the ratio fixes traits 1 and 2 together as a pair; their shares
    // are covered by InitialShares.
    for (int k = 3; k <= kTraitSlots; ++k)
      EXPECT_NEAR(share[static_cast<std::size_t>(k)], 0.5, Tolerance(0.5)) << "trait " << k;
  }
}

// One row of expected shares. The vector's length decides how many strategies are compared, so it
// should be 2 to the power of the row's DimSize.
struct ShareCase {
  int initialDistItem;
  int dimSizeItem;
  std::vector<double> shares;  // strategies 1..StrategyCount
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShareCase; it names the row in a failure message.
void PrintTo(const ShareCase& c, std::ostream* os) {
  *os << "item " << c.initialDistItem << " DimSize item " << c.dimSizeItem;
}

class InitialShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(InitialShares, MatchTheItemsProportions) {
  const ShareCase& c = GetParam();
  const auto share = StrategyShares(c.initialDistItem, c.dimSizeItem);
  for (std::size_t s = 1; s <= c.shares.size(); ++s) {
    EXPECT_NEAR(share[s], c.shares[s - 1], Tolerance(c.shares[s - 1])) << "strategy " << s;
  }
}

// A strategy number is the traits read as binary digits, trait 1 highest, plus 1. With a DimSize
// of 1 only trait 1 counts, so pairs merge: 1:1:3:3 gives strategy 2 the shares of 11 and 10, 1/8
// + 1/8 = 0.25, and strategy 1 the remaining 0.75. With four traits each pair's share splits
// evenly over four strategies, 3/8 / 4 = 3/32.
INSTANTIATE_TEST_SUITE_P(
    Items, InitialShares,
    ::testing::Values(
        // 0.4: pairs 00, 01, 10, 11 with 0.36, 0.24, 0.24, 0.16.
        ShareCase{1, 1, {0.36, 0.24, 0.24, 0.16}}, ShareCase{0, 1, {0.25, 0.25, 0.25, 0.25}},
        // 3:1:1:3 and 1:1:3:3 list the shares of 11, 10, 01, 00 = strategies 4, 3, 2, 1.
        ShareCase{2, 1, {3 / 8.0, 1 / 8.0, 1 / 8.0, 3 / 8.0}}, ShareCase{3, 1, {3 / 8.0, 3 / 8.0, 1 / 8.0, 1 / 8.0}},
        ShareCase{2, 0, {0.5, 0.5}}, ShareCase{3, 0, {0.75, 0.25}},
        // With four traits, traits 3 and 4 are fair coins independent of 1 and 2.
        ShareCase{3,
                  2,
                  {3 / 32.0, 3 / 32.0, 3 / 32.0, 3 / 32.0, 3 / 32.0, 3 / 32.0, 3 / 32.0, 3 / 32.0, 1 / 32.0, 1 / 32.0,
                   1 / 32.0, 1 / 32.0, 1 / 32.0, 1 / 32.0, 1 / 32.0, 1 / 32.0}}));

// DimSize decides how many traits count towards a strategy, not how many are drawn, so the worlds
// match in every slot while StrategyCount is 2 for one trait and 16 for four.
TEST(InitialPopulation, SameClockReadingSamePopulationWhateverTheDimSize) {
  Model a;
  Model b;
  FixedClock clock(12345);
  DefaultValues(a, SettingsFor(1, 0), clock);
  DefaultValues(b, SettingsFor(1, 2), clock);
  EXPECT_EQ(a.World, b.World);
  EXPECT_EQ(a.DimSize, 1);
  EXPECT_EQ(a.StrategyCount, 2);
  EXPECT_EQ(b.DimSize, 4);
  EXPECT_EQ(b.StrategyCount, 16);
}

// The number of draws per agent fixes the rest of the run's random sequence.
TEST(InitialPopulation, DrawsTenRealsPerAgentOrEightRealsAndOneInteger) {
  for (int item = 0; item < 4; ++item) {
    Model model;
    FixedClock clock(77);
    DefaultValues(model, SettingsFor(item, 1), clock);
    Pcg32 expected;
    expected.Seed(77);
    // Items 0 and 1 draw one real per trait slot; items 2 and 3 draw one integer for the first
    // pair and eight reals for the rest.
    const int drawsPerAgent = item < 2 ? 10 : 9;
    for (int i = 0; i < drawsPerAgent * kAgentCount; ++i) expected.Next();
    // A reference generator with the clock's seed has skipped the expected draws, so the next
    // values agree only if the model's generator stands at the same place in the sequence.
    EXPECT_EQ(model.Random.Next(), expected.Next()) << "item " << item;
  }
}

TEST(InitialPopulation, ClearsScoresAndHistoryAfterARun) {
  auto model = std::make_unique<Model>();
  Settings s;
  s.maxRounds = 3;
  s.distancePar = scenarios::kWindowDistances[0];
  testing::RunOnce(*model, s, 5);
  // Without a non-zero history left by the run, the checks for zero below would prove nothing.
  ASSERT_NE(model->ImproveHistory[1], 0);
  FixedClock clock(6);
  DefaultValues(*model, s, clock);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(model->ImproveHistory[k], 0);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) EXPECT_EQ(model->World(X, Y).Score, 0.0);
  }
}

// Populations drawn with given values, every agent's first two traits as a pair code 0..3.
std::array<int, 4> PairCounts(const InitialDist& dist, std::uint64_t seed, Model& model) {
  Settings s;
  s.initialDist = dist;
  // Ten traits make StrategyNo cover every slot, which the checks for strategies 1 and 1024 rely
  // on.
  s.dimSize = 10;
  FixedClock clock(seed);
  DefaultValues(model, s, clock);
  std::array<int, 4> counts{};
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      const TStrategy& traits = model.World(X, Y).Strategy;
      // Trait 1 is the high digit: traits 1 and 0 give 1 * 2 + 0 = 2, so pair 10 is counted in
      // element 2.
      ++counts[static_cast<std::size_t>(traits[1] * 2 + traits[2])];
    }
  }
  return counts;
}

// Thresholds 0 and 1 give all traits 0 and all traits 1; a share of 8 eighths
// gives every agent that pair; equal shares give each pair about a quarter.
TEST(InitialPopulation, ExtremeThresholdsAndSharesGiveTheirPairs) {
  Model model;
  EXPECT_EQ(PairCounts(InitialDist::Threshold(0.0), 1, model), (std::array<int, 4>{kAgentCount, 0, 0, 0}));
  // Reads the population the PairCounts call just above left in the shared model, so each such
  // check must directly follow its call.
  EXPECT_EQ(model.StrategyNo(1, 1), 1);
  EXPECT_EQ(PairCounts(InitialDist::Threshold(1.0), 1, model), (std::array<int, 4>{0, 0, 0, kAgentCount}));
  EXPECT_EQ(model.StrategyNo(1, 1), 1024);
  EXPECT_EQ(model.StrategyCount, 1024);
  // PairShares takes its shares in the order 11, 10, 01, 00, the reverse of the counts, so a first
  // argument of 8 fills element 3.
  EXPECT_EQ(PairCounts(InitialDist::PairShares(8, 0, 0, 0), 1, model), (std::array<int, 4>{0, 0, 0, kAgentCount}));
  EXPECT_EQ(PairCounts(InitialDist::PairShares(0, 0, 0, 8), 1, model), (std::array<int, 4>{kAgentCount, 0, 0, 0}));
  EXPECT_EQ(PairCounts(InitialDist::PairShares(0, 8, 0, 0), 1, model), (std::array<int, 4>{0, 0, kAgentCount, 0}));
  const auto even = PairCounts(InitialDist::PairShares(2, 2, 2, 2), 1, model);
  // Tolerance assumes kSeeds = 4 populations, but only one is drawn here; a quarter of the draws
  // doubles the standard deviation, hence the factor 2.
  for (const int count : even) EXPECT_NEAR(count / double{kAgentCount}, 0.25, Tolerance(0.25) * 2);
}

TEST(InitialPopulation, AThresholdSetsEveryTraitWithItsProbability) {
  Settings s;
  s.initialDist = InitialDist::Threshold(0.3);
  s.dimSize = 10;
  double ones = 0.0;
  Model model;
  FixedClock clock(9);
  DefaultValues(model, s, clock);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int k = 1; k <= kTraitSlots; ++k) ones += model.World(X, Y).Strategy[k];
    }
  }
  // All slots share one probability and are pooled into kAgentCount * kTraitSlots draws, so the
  // tolerance below is worked out for that number instead of by Tolerance.
  const double share = ones / (kAgentCount * kTraitSlots);
  EXPECT_NEAR(share, 0.3, 5.0 * std::sqrt(0.3 * 0.7 / (kAgentCount * kTraitSlots)));
}

}  // namespace
}  // namespace quillmere
