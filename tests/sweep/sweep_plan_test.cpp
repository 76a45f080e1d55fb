// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "experiments/settings/sweep_plan.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

SettingsLists TwoOfEach() {
  SettingsLists lists;
  lists.maxRounds = {50, 500};
  lists.pMutations = {0.1, 0.5};
  lists.dimSizes = {1, 4};
  lists.initialDists = {InitialDist::Threshold(0.5), InitialDist::PairShares(3, 1, 1, 3)};
  lists.distances = {DistancePar::Nb(), DistancePar::Exponent(0), DistancePar::Exponent(4)};
  return lists;
}

TEST(SweepPlan, CountsEveryCombinationTimesTheReplicates) {
  EXPECT_EQ(SweepPlan(TwoOfEach(), 3, 0).RunCount(), 2u * 2 * 2 * 2 * 3 * 3);
  EXPECT_EQ(SweepPlan(SettingsLists{}, 1, 0).RunCount(), 1u);
}

TEST(SweepPlan, DefaultListsAreTheWindowDefaults) {
  EXPECT_EQ(SweepPlan(SettingsLists{}, 1, 0).At(0).settings, Settings{});
}

// Replicate fastest, then distance, initial dist, DimSize, pmutation, rounds.
TEST(SweepPlan, NumbersRunsWithTheReplicateFastestAndTheRoundLimitSlowest) {
  const SweepPlan plan(TwoOfEach(), 3, 0);
  struct Case {
    std::uint64_t index;
    std::int32_t rounds;
    double pMutation;
    int dimSize, initialDist, distance;
    std::uint64_t replicate;
  };
  const Case cases[] = {
      {0, 50, 0.1, 0, 0, 0, 0},   {1, 50, 0.1, 0, 0, 0, 1},    {3, 50, 0.1, 0, 0, 1, 0},
      {9, 50, 0.1, 0, 2, 0, 0},   {18, 50, 0.1, 2, 0, 0, 0},   {36, 50, 0.5, 0, 0, 0, 0},
      {72, 500, 0.1, 0, 0, 0, 0}, {143, 500, 0.5, 2, 2, 5, 2}, {80, 500, 0.1, 0, 0, 5, 2},
  };
  for (const Case& c : cases) {
    const PlannedRun run = plan.At(c.index);
    EXPECT_EQ(run.index, c.index);
    EXPECT_EQ(run.settings.maxRounds, c.rounds) << c.index;
    EXPECT_EQ(run.settings.pMutation, c.pMutation) << c.index;
    EXPECT_EQ(run.settings.dimSize, scenarios::kWindowDimSizes[static_cast<std::size_t>(c.dimSize)]) << c.index;
    EXPECT_EQ(run.settings.initialDist, scenarios::kWindowInitialDists[static_cast<std::size_t>(c.initialDist)])
        << c.index;
    EXPECT_EQ(run.settings.distancePar, scenarios::kWindowDistances[static_cast<std::size_t>(c.distance)]) << c.index;
    EXPECT_EQ(run.replicate, c.replicate) << c.index;
  }
}

TEST(SweepPlan, SeedsAreSplitMix64OutputsOfTheBaseSeed) {
  // The published first outputs of SplitMix64 started at 0.
  EXPECT_EQ(SplitMix64Output(0, 0), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(SplitMix64Output(0, 1), 0x6E789E6AA1B965F4ULL);
  const SweepPlan plan(TwoOfEach(), 3, 12345);
  EXPECT_EQ(plan.At(7).seed, SplitMix64Output(12345, 7));
  std::set<std::uint64_t> seeds;
  for (std::uint64_t i = 0; i < plan.RunCount(); ++i) seeds.insert(plan.At(i).seed);
  EXPECT_EQ(seeds.size(), plan.RunCount());
}

TEST(SweepPlan, ShardsCoverEveryRunExactlyOnce) {
  for (std::uint64_t n : {1u, 2u, 3u, 7u}) {
    for (std::uint64_t index = 0; index < 50; ++index) {
      int holders = 0;
      for (std::uint64_t k = 1; k <= n; ++k) holders += Shard{k, n}.Holds(index) ? 1 : 0;
      EXPECT_EQ(holders, 1) << index << " in " << n << " shards";
    }
  }
  EXPECT_TRUE((Shard{1, 3}.Holds(0)));
  EXPECT_TRUE((Shard{3, 3}.Holds(5)));
}

// N may be near 2^64: the next run of a shard never wraps around to a low index.
TEST(SweepPlan, ShardsStepThroughTheirRunsWithoutWrappingAround) {
  constexpr std::uint64_t kHuge = UINT64_MAX;
  struct Case {
    Shard shard;
    std::uint64_t runCount;
    std::vector<std::uint64_t> runs;
  };
  const Case cases[] = {{{1, 1}, 3, {0, 1, 2}},
                        {{2, 3}, 8, {1, 4, 7}},
                        {{3, 3}, 2, {}},
                        {{2, kHuge}, 16, {1}},
                        {{kHuge, kHuge}, 16, {}},
                        {{1, kHuge}, kHuge, {0}},
                        {{kHuge - 1, kHuge}, kHuge, {kHuge - 2}}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> runs;
    for (std::optional<std::uint64_t> run = c.shard.k - 1 < c.runCount ? std::optional(c.shard.k - 1) : std::nullopt;
         run; run = c.shard.After(*run, c.runCount)) {
      runs.push_back(*run);
    }
    EXPECT_EQ(runs, c.runs) << c.shard.k << "/" << c.shard.n;
    EXPECT_EQ(c.shard.RunsOf(c.runCount), c.runs.size()) << c.shard.k << "/" << c.shard.n;
  }
}

TEST(SweepPlan, RunCountSaysWhenItOverflows) {
  SettingsLists lists;
  lists.maxRounds.resize(1u << 16);
  lists.pMutations.resize(1u << 16);
  EXPECT_EQ(SweepPlan(lists, 1000000, 0).RunCount(), std::uint64_t{1000000} << 32);
  lists.distances.resize(1u << 16);
  EXPECT_EQ(SweepPlan(lists, 1000000, 0).RunCount(), UINT64_MAX);
}

TEST(SweepPlan, ShardTextIsKOfNWithKFromOneToN) {
  for (const char* good : {"1/1", "3/4", "4/4", "10/10"}) EXPECT_EQ(CheckShard(good), "") << good;
  for (const char* bad : {"0/3", "4/3", "1/0", "1", "/3", "1/", "a/b", "1/3/4", "-1/3", "1 /3", ""}) {
    EXPECT_NE(CheckShard(bad), "") << bad;
  }
  EXPECT_EQ(ParseShard("3/4"), (Shard{3, 4}));
}

}  // namespace
}  // namespace quillmere::cli
