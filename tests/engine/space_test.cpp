// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixtures.h"
#include "scenarios/network_scenarios.h"

namespace quillmere::testing {
namespace {

// Checks that the fast scoring kernels play the same runs as a plain walk over the rings, and that
// the torus lists its rings correctly. Lists of settings with seeds cover diamond rings, square
// rings and networks. Each case is run once with the fast kernel and once with every score walked,
// from the same settings and seed, and the logs and final populations must be equal. A further
// test counts how often the fast kernels had to fall back on exact sums, and the last one checks
// ring sizes, distances and repeats directly.
struct WalkCase {
  const char* name;
  Settings settings;
  std::uint64_t seed;
};

std::vector<WalkCase> WalkCases() {
  // Starts from the default settings and applies the change last, so a case states just what
  // differs from the defaults.
  const auto with = [](int rounds, auto change) {
    Settings s;
    s.maxRounds = rounds;
    change(s);
    return s;
  };
  return {
      {"defaults", with(3, [](Settings&) {}), 1},
      {"nb, one trait", with(40, [](Settings& s) { s.distancePar = DistancePar::Nb(), s.dimSize = 1; }), 2},
      {"exponent 1, four traits", with(2, [](Settings& s) { s.distancePar = DistancePar::Exponent(1), s.dimSize = 4; }),
       3},
      {"nb, three traits", with(30, [](Settings& s) { s.distancePar = DistancePar::Nb(), s.dimSize = 3; }), 4},
      {"side 21, radius 4, exponent 8",
       with(10, [](Settings& s) { s.side = 21, s.radius = 4, s.distancePar = DistancePar::Exponent(8); }), 5},
      {"side 9, the largest radius, exponent 0, pairs",
       with(25,
            [](Settings& s) {
              s.side = 9, s.distancePar = DistancePar::Exponent(0), s.initialDist = InitialDist::PairShares(3, 1, 1, 3);
            }),
       6},
  };
}

// The same over the square's rings and on networks.
std::vector<WalkCase> OtherSpaceCases() {
  const auto square = [](int rounds, int side, int radius, const DistancePar& distance, int dimSize) {
    Settings s;
    s.maxRounds = rounds;
    s.side = side;
    s.radius = radius;
    s.neighbourhood = Neighbourhood::Square;
    s.distancePar = distance;
    s.dimSize = dimSize;
    return s;
  };
  // The side must fit the graph: the 144 agents below go with side 12 and the 100 agents with side
  // 10.
  const auto network = [](int rounds, std::shared_ptr<const Network> graph, int side, int radius,
                          const DistancePar& distance, int dimSize) {
    Settings s;
    s.maxRounds = rounds;
    s.distancePar = distance;
    s.dimSize = dimSize;
    return scenarios::OnNetwork(s, std::move(graph), side, radius);
  };
  // Both graphs are shared by several cases through pointers to const, so no case can alter the
  // network of another.
  const auto random = scenarios::NetworkOf(144, scenarios::RandomEdges(144, 288, 9));
  const auto rewired = scenarios::NetworkOf(100, scenarios::RewiredLatticeEdges(10, 0.2, 8));
  const DistancePar nb = DistancePar::Nb();
  const auto e = [](int exponent) { return DistancePar::Exponent(exponent); };
  return {
      {"square, defaults", square(3, 50, 0, e(4), 2), 1},
      {"square, nb, one trait", square(30, 20, 0, nb, 1), 2},
      {"square, nb, three traits", square(20, 12, 3, nb, 3), 3},
      {"square, exponent 0, five traits", square(6, 15, 7, e(0), 5), 4},
      {"square, exponent 1, four traits, radius 1", square(6, 11, 1, e(1), 4), 5},
      {"network, radius 1", network(50, random, 12, 1, e(4), 2), 6},
      {"network, radius 3, nb", network(50, random, 12, 3, nb, 4), 7},
      {"network, largest radius, exponent 0", network(50, rewired, 10, 0, e(0), 1), 8},
      {"network, radius 2, three traits", network(4, rewired, 10, 2, e(4), 3), 9},
      {"network, radius 4, eight traits, exponent 7", network(3, random, 12, 4, e(7), 8), 10},
  };
}

std::vector<WalkCase> EveryWalkCase() {
  std::vector<WalkCase> cases = WalkCases();
  // The returned vector lives until the loop ends and is not used again, so its cases can be moved
  // out.
  for (WalkCase& c : OtherSpaceCases()) cases.push_back(std::move(c));
  return cases;
}

// The walked kernel scores every trial by the definition, cell by cell over
// the space's rings: the fast kernels' runs (the torus's with diamond or
// square rings, and the network's) must be its runs, bit for bit.
TEST(WalkedKernel, GivesTheRunsOfTheFastKernel) {
  for (const WalkCase& c : EveryWalkCase()) {
    auto fast = std::make_unique<Model>();
    const RunOutcome expected = RunOnce(*fast, c.settings, c.seed);

    auto walkedModel = std::make_unique<Model>();
    StringLog log;
    LogWriter writer(log);
    // Same settings and seed as the fast run, so a difference in the outcome can come only from
    // how the trials were scored.
    quillmere::Run walked(*walkedModel, c.settings, c.seed);
    walked.Observe(writer);
    // Has to be asked for before Execute, which plays the whole run.
    walked.WalkEveryScore();
    walked.Execute();
    EXPECT_EQ(log.lines, expected.log) << c.name;
    EXPECT_EQ(walkedModel->World, fast->World) << c.name;  // the scores kept too, to the bit
    // Shows that the walk really decided each trial. Without this, the comparisons above would
    // also pass if the fast kernel had simply run twice.
    EXPECT_EQ(walked.Decisions().exact, walked.Decisions().trials) << c.name;
  }
}

// With weights, the kernels of the other spaces decide most trials from their sums.
TEST(SpaceKernels, DecideMostTrialsWithoutTheExactSums) {
  for (const WalkCase& c : OtherSpaceCases()) {
    // With nb there are no distance weights to sum, so those cases are outside what this test
    // claims.
    if (c.settings.distancePar.nb) continue;
    Model model;
    quillmere::Run run(model, c.settings, c.seed);
    run.KeepScores(false);
    run.Execute();
    // Fewer than one trial in twenty may need the exact sums: of 1000 trials, at most 49. A run
    // without trials would fail too, since 0 is not less than 0.
    EXPECT_LT(run.Decisions().exact * 20, run.Decisions().trials) << c.name;
  }
}

// Every ring of an agent of a torus holds 4d agents at distance d, none
// twice, and its adjacent agents are ring 1.
TEST(TorusSpace, RingsHoldTheAgentsAtTheirDistanceOnce) {
  for (const int side : {5, 9, 50}) {
    const TorusSpace torus(side, LargestRadius(side), Neighbourhood::Diamond);
    const auto distance = [side](int a, int b) { return std::min(std::abs(a - b), side - std::abs(a - b)); };
    // The first and last agents, the one that ends the first stretch of `side` agents, and one in
    // the middle: for side 5 these are 0, 4, 24 and 12.
    for (const std::int32_t agent : {0, side - 1, side * side / 2, side * side - 1}) {
      // Holds the agent itself from the start and is kept across the rings, so a ring that
      // contains its own centre, or an agent found in two rings, fails the insertion below.
      std::set<std::int32_t> met{agent};
      for (int d = 1; d <= torus.Radius(); ++d) {
        // A fresh list for each distance, because AppendRing adds to what is there and the size
        // check counts one ring.
        std::vector<std::int32_t> ring;
        torus.AppendRing(agent, d, ring);
        ASSERT_EQ(ring.size(), static_cast<std::size_t>(4 * d)) << side;
        for (const std::int32_t other : ring) {
          const GridCell a = CellOfAgent(agent, side);
          const GridCell b = CellOfAgent(other, side);
          EXPECT_EQ(distance(a.X, b.X) + distance(a.Y, b.Y), d) << side << " agent " << agent;
          EXPECT_TRUE(met.insert(other).second) << side << " agent " << other << " met twice";
        }
      }
      std::vector<std::int32_t> adjacent;
      std::vector<std::int32_t> ring1;
      torus.AppendAdjacent(agent, adjacent);
      torus.AppendRing(agent, 1, ring1);
      // Compared as vectors, so the adjacent agents must come in the order of ring 1 as well as
      // being the same agents.
      EXPECT_EQ(adjacent, ring1);
    }
  }
}

}  // namespace
}  // namespace quillmere::testing
