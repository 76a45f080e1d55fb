// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine_fixtures.h"

namespace quillmere::testing {
namespace {

struct WalkCase {
  const char* name;
  Settings settings;
  std::uint64_t seed;
};

std::vector<WalkCase> WalkCases() {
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

// The walked kernel scores every trial by the definition, cell by cell over
// the space's rings: the fast kernel's runs must be its runs, bit for bit.
TEST(WalkedKernel, GivesTheRunsOfTheFastKernel) {
  for (const WalkCase& c : WalkCases()) {
    auto fast = std::make_unique<Model>();
    const RunOutcome expected = RunOnce(*fast, c.settings, c.seed);

    auto walkedModel = std::make_unique<Model>();
    StringLog log;
    LogWriter writer(log);
    quillmere::Run walked(*walkedModel, c.settings, c.seed);
    walked.Observe(writer);
    walked.WalkEveryScore();
    walked.Execute();
    EXPECT_EQ(log.lines, expected.log) << c.name;
    EXPECT_EQ(walkedModel->World, fast->World) << c.name;  // the scores kept too, to the bit
    EXPECT_EQ(walked.Decisions().exact, walked.Decisions().trials) << c.name;
  }
}

// Every ring of an agent of a torus holds 4d agents at distance d, none
// twice, and its adjacent agents are ring 1.
TEST(TorusSpace, RingsHoldTheAgentsAtTheirDistanceOnce) {
  for (const int side : {5, 9, 50}) {
    const TorusSpace torus(side, LargestRadius(side), Neighbourhood::Diamond);
    const auto distance = [side](int a, int b) { return std::min(std::abs(a - b), side - std::abs(a - b)); };
    for (const std::int32_t agent : {0, side - 1, side * side / 2, side * side - 1}) {
      std::set<std::int32_t> met{agent};
      for (int d = 1; d <= torus.Radius(); ++d) {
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
      EXPECT_EQ(adjacent, ring1);
    }
  }
}

}  // namespace
}  // namespace quillmere::testing
