// Randomized runs for the checking build (QUILLMERE_CHECK_DECISIONS, preset
// "check"), where every trial is decided by the certified estimate and by the
// exact sums and any disagreement aborts: sides, radii, DimSizes, Distance
// Par items, mutation probabilities and initial distributions drawn at random.
// Label "check": `ctest --preset check`.

#include <gtest/gtest.h>

#include <random>

#include "engine_fixtures.h"

namespace quillmere {
namespace {

Settings RandomSettings(std::mt19937_64& random) {
  Settings s;
  s.side = std::uniform_int_distribution<int>(kMinSide, 64)(random);
  s.radius = std::uniform_int_distribution<int>(1, LargestRadius(s.side))(random);
  s.dimSizeItem = std::uniform_int_distribution<int>(0, 2)(random);
  s.distanceParItem = std::uniform_int_distribution<int>(0, 5)(random);
  s.pMutation = kPMutationValues[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
  s.initialDistItem = std::uniform_int_distribution<int>(0, 3)(random);
  s.maxRounds = std::uniform_int_distribution<int>(2, 12)(random);
  return s;
}

// Every run to its end; with the checking build any wrong decision aborts.
// Keeping the exact scores or not never changes a run.
TEST(DecisionCheck, RandomRunsDecideEveryTrialAsTheExactSums) {
  std::mt19937_64 random(20260);
  for (int run = 0; run < 400; ++run) {
    const Settings s = RandomSettings(random);
    const std::uint64_t seed = random();
    auto kept = std::make_unique<Model>();
    const auto withScores = testing::RunOnce(*kept, s, seed);
    auto fast = std::make_unique<Model>();
    FixedSettings settings(s);
    FixedClock clock(seed);
    NoDisplay display;
    testing::StringLog log;
    quillmere::Run unkept(*fast, settings, clock, display, log);
    unkept.KeepScores(false);
    unkept.Execute();
    ASSERT_EQ(log.lines, withScores.log) << "run " << run << " side " << s.side << " radius " << s.radius;
    for (int X = 1; X <= s.side; ++X) {
      for (int Y = 1; Y <= s.side; ++Y) ASSERT_EQ(fast->World(X, Y).Strategy, kept->World(X, Y).Strategy);
    }
  }
}

}  // namespace
}  // namespace quillmere
