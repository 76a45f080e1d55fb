// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "experiments/settings/sweep_plan.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// Checks how setting lists, a replicate count and a base seed become numbered runs, and how shards
// divide those runs. Lists are read into a SettingsLists, a SweepPlan built from them computes a
// run from its index, and Shard then works on indices alone. TwoOfEach supplies the shared grid:
// two values for each setting except distance, which has three, so 48 combinations. An empty
// string from Read or CheckShard means the text was accepted.
SettingsLists TwoOfEach() {
  SettingsLists lists;
  for (const auto& [setting, list] :
       {std::pair{"rounds", "50,500"}, std::pair{"pmutation", "0.1,0.5"}, std::pair{"dimsize", "1,4"},
        std::pair{"initial-dist", "0.5,3:1:1:3"}, std::pair{"distance", "nb,0,4"}}) {
    EXPECT_EQ(lists.Read(setting, list), "") << setting;
  }
  return lists;
}

TEST(SweepPlan, CountsEveryCombinationTimesTheReplicates) {
  EXPECT_EQ(SweepPlan(TwoOfEach(), 3, 0).RunCount(), 2u * 2 * 2 * 2 * 3 * 3);
  // A setting without a list counts as one value, its default, so an empty plan still has one run
  // instead of zero.
  EXPECT_EQ(SweepPlan(SettingsLists{}, 1, 0).RunCount(), 1u);
}

TEST(SweepPlan, DefaultListsAreTheWindowDefaults) {
  Settings window;
  window.radius = 24;  // the window's reach, as the default radius resolves on its side
  EXPECT_EQ(SweepPlan(SettingsLists{}, 1, 0).At(0).settings, window);
}

// The default radius is the window's reach wherever the side allows it, so a
// size study keeps the interaction range; max stays the largest each side allows.
TEST(SweepPlan, TheDefaultRadiusIsTheWindowsReachOrTheLargestASmallerSideAllows) {
  SettingsLists lists;
  ASSERT_EQ(lists.Read("size", "20,49,50,100"), "");
  const SweepPlan plan(lists, 1, 0);
  // The largest radius here is (side - 1) / 2, rounded down: 9 for side 20 and 24 for side 49,
  // where the window's 24 just fits. Side 100 would allow 49, which the default leaves unused but
  // max takes.
  const int expected[] = {9, 24, 24, 24};
  for (std::uint64_t index = 0; index < 4; ++index) {
    EXPECT_EQ(RadiusOf(plan.At(index).settings), expected[index]) << lists.Of("size")[index];
  }
  ASSERT_EQ(lists.Read("radius", "max"), "");
  EXPECT_EQ(RadiusOf(SweepPlan(lists, 1, 0).At(3).settings), 49);
}

// Replicate fastest, then distance, initial dist, DimSize, pmutation, rounds.
TEST(SweepPlan, NumbersRunsWithTheReplicateFastestAndTheRoundLimitSlowest) {
  const SweepPlan plan(TwoOfEach(), 3, 0);
  // dimSize, initialDist and distance are positions in the scenarios' window arrays, not setting
  // values: dimsize 4 is position 2 and distance 4 is position 5.
  struct Case {
    std::uint64_t index;
    std::int32_t rounds;
    double pMutation;
    int dimSize, initialDist, distance;
    std::uint64_t replicate;
  };
  // With 3 replicates the strides are 1 for the replicate, 3 for distance, 9 for initial dist, 18
  // for DimSize, 36 for pmutation and 72 for rounds. Index 80 is 72 + 2 * 3 + 2: second round
  // limit, third distance, replicate 2.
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
  // A run's seed depends on just the base seed and its index, so it is the same whichever shard
  // makes the run or whenever a resume does.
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
  // k counts from 1 and indices from 0, so shard k/n holds index i when i % n is k - 1; 5 % 3 is
  // 2, hence shard 3/3. The extra parentheses keep the macro from splitting its argument at the
  // comma in the braces.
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
  // Plain addition of n would wrap in two of these: 1 + kHuge gives 0, and kHuge - 2 + kHuge gives
  // kHuge - 3, both below the run count and so taken for further runs.
  const Case cases[] = {{{1, 1}, 3, {0, 1, 2}},
                        {{2, 3}, 8, {1, 4, 7}},
                        {{3, 3}, 2, {}},
                        {{2, kHuge}, 16, {1}},
                        {{kHuge, kHuge}, 16, {}},
                        {{1, kHuge}, kHuge, {0}},
                        {{kHuge - 1, kHuge}, kHuge, {kHuge - 2}}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> runs;
    // The first index is checked against the run count before the walk starts, as a shard may hold
    // nothing: 3/3 of 2 runs would begin at index 2.
    for (std::optional<std::uint64_t> run = c.shard.k - 1 < c.runCount ? std::optional(c.shard.k - 1) : std::nullopt;
         run; run = c.shard.After(*run, c.runCount)) {
      runs.push_back(*run);
    }
    EXPECT_EQ(runs, c.runs) << c.shard.k << "/" << c.shard.n;
    EXPECT_EQ(c.shard.RunsOf(c.runCount), c.runs.size()) << c.shard.k << "/" << c.shard.n;
  }
}

TEST(SweepPlan, RunCountSaysWhenItOverflows) {
  // Builds a list of 2^16 distinct values, so each setting read from it multiplies the run count
  // by 2^16.
  const auto many = [](const std::function<std::string(int)>& value) {
    std::string list;
    for (int k = 1; k <= (1 << 16); ++k) list += (k > 1 ? "," : "") + value(k);
    return list;
  };
  SettingsLists lists;
  ASSERT_EQ(lists.Read("rounds", many([](int k) { return std::to_string(k); })), "");
  ASSERT_EQ(lists.Read("pmutation", many([](int k) { return std::to_string(k) + "e-5"; })), "");
  EXPECT_EQ(SweepPlan(lists, 1000000, 0).RunCount(), std::uint64_t{1000000} << 32);
  ASSERT_EQ(lists.Read("initial-dist", many([](int k) { return std::to_string(k) + "e-6"; })), "");
  // Three such lists and 10^6 replicates make about 2^68 runs, so the count stays at UINT64_MAX
  // instead of wrapping to a smaller number that looks valid.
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
