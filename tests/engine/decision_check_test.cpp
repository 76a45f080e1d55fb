// SPDX-License-Identifier: MIT
// Randomized runs for the checking build (QUILLMERE_CHECK_DECISIONS, preset
// "check"), where every trial is decided by the certified estimate and by the
// exact sums and any disagreement aborts: sides, radii, DimSizes, Distance
// Par items, mutation probabilities and initial distributions drawn at random.
// Label "check": `ctest --preset check`.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

#include "engine_fixtures.h"
#include "scenarios/network_scenarios.h"

namespace quillmere {
namespace {

Settings RandomSettings(std::mt19937_64& random) {
  Settings s;
  s.side = std::uniform_int_distribution<int>(kMinSide, 64)(random);
  s.radius = std::uniform_int_distribution<int>(1, LargestRadius(s.side))(random);
  s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 2)(random))];
  s.distancePar =
      scenarios::kWindowDistances[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 5)(random))];
  s.pMutation = scenarios::kWindowPMutations[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
  s.initialDist =
      scenarios::kWindowInitialDists[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 3)(random))];
  s.maxRounds = std::uniform_int_distribution<int>(2, 12)(random);
  return s;
}

// Values beyond the window's items on top: any DimSize, "nb" or any exponent,
// a threshold or pair shares, any mutation probability.
Settings RandomValues(std::mt19937_64& random) {
  Settings s = RandomSettings(random);
  s.side = std::uniform_int_distribution<int>(kMinSide, 40)(random);
  s.radius = std::uniform_int_distribution<int>(1, LargestRadius(s.side))(random);
  s.dimSize = std::uniform_int_distribution<int>(kMinDimSize, kLargestDimSize)(random);
  const int exponent = std::uniform_int_distribution<int>(-1, kLargestExponent)(random);
  s.distancePar = exponent < 0 ? DistancePar::Nb() : DistancePar::Exponent(exponent);
  s.pMutation = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  if (random() % 2 == 0) {
    s.initialDist = InitialDist::Threshold(std::uniform_real_distribution<double>(0.0, 1.0)(random));
  } else {
    std::array<int, 4> shares{};
    for (int eighth = 0; eighth < 8; ++eighth) ++shares[random() % 4];
    s.initialDist = InitialDist::PairShares(shares[0], shares[1], shares[2], shares[3]);
  }
  return s;
}

// Runs once with the scores kept and once without: the same log and population.
void ExpectSameRunWithoutScores(const Settings& s, std::uint64_t seed, int run) {
  auto kept = std::make_unique<Model>();
  const auto withScores = testing::RunOnce(*kept, s, seed);
  auto fast = std::make_unique<Model>();
  testing::StringLog log;
  LogWriter writer(log);
  quillmere::Run unkept(*fast, s, seed);
  unkept.Observe(writer);
  unkept.KeepScores(false);
  unkept.Execute();
  ASSERT_EQ(log.lines, withScores.log) << "run " << run << " side " << s.side << " radius " << s.radius;
  for (int X = 1; X <= s.side; ++X) {
    for (int Y = 1; Y <= s.side; ++Y) ASSERT_EQ(fast->World(X, Y).Strategy, kept->World(X, Y).Strategy);
  }
}

// Every run to its end; with the checking build any wrong decision aborts.
// Keeping the exact scores or not never changes a run.
TEST(DecisionCheck, RandomRunsDecideEveryTrialAsTheExactSums) {
  std::mt19937_64 random(20260);
  for (int run = 0; run < 400; ++run) {
    const Settings s = RandomSettings(random);
    const std::uint64_t seed = random();
    ExpectSameRunWithoutScores(s, seed, run);
    if (HasFatalFailure()) return;
  }
}

TEST(DecisionCheck, RandomRunsOfAnyValuesDecideEveryTrialAsTheExactSums) {
  std::mt19937_64 random(20261);
  for (int run = 0; run < 200; ++run) {
    const Settings s = RandomValues(random);
    const std::uint64_t seed = random();
    ExpectSameRunWithoutScores(s, seed, run);
    if (HasFatalFailure()) return;
  }
}

// The square's rings and networks: random graphs of any mean degree and
// rewired lattices, at radii up to the largest distance.
Settings RandomSpace(std::mt19937_64& random) {
  Settings s = random() % 2 == 0 ? RandomSettings(random) : RandomValues(random);
  if (random() % 2 == 0) {
    s.neighbourhood = Neighbourhood::Square;
    return s;
  }
  s.side = std::uniform_int_distribution<int>(kMinSide, 24)(random);
  const std::int32_t agents = s.side * s.side;
  const double degree = std::uniform_real_distribution<double>(0.5, 12.0)(random);
  const auto edges =
      std::min<std::int64_t>(static_cast<std::int64_t>(degree * agents / 2), std::int64_t{agents} * (agents - 1) / 2);
  s.network =
      scenarios::NetworkOf(agents, random() % 2 == 0 ? scenarios::RandomEdges(agents, edges, random())
                                                     : scenarios::RewiredLatticeEdges(s.side, degree / 12.0, random()));
  s.radius = std::uniform_int_distribution<int>(0, 4)(random);  // 0: the largest distance
  return s;
}

TEST(DecisionCheck, RandomRunsInOtherSpacesDecideEveryTrialAsTheExactSums) {
  std::mt19937_64 random(20262);
  for (int run = 0; run < 200; ++run) {
    const Settings s = RandomSpace(random);
    const std::uint64_t seed = random();
    ExpectSameRunWithoutScores(s, seed, run);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace quillmere
