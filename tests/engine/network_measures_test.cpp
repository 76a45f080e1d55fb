// SPDX-License-Identifier: MIT
// Regions and correlation on a network follow its edges: on the torus's own
// lattice they are the grid's measures to the bit, and on small hand-made
// networks they have known answers.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine_fixtures.h"
#include "scenarios/network_scenarios.h"
#include "stats/network_correlation.h"
#include "stats/region_sizes.h"
#include "stats/regions.h"

namespace quillmere {
namespace {

std::unique_ptr<Model> RandomModel(int side, int dimSize, double ones, std::uint64_t seed) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(side);
  std::mt19937_64 random(seed);
  std::bernoulli_distribution one(ones);
  for (std::int32_t agent = 0; agent < model->World.AgentCount(); ++agent) {
    for (int i = 1; i <= kTraitSlots; ++i) model->World[agent].Strategy[i] = one(random) ? 1 : 0;
  }
  SetUpStrategySpaceOf(*model, dimSize);
  return model;
}

TEST(NetworkMeasures, OnTheLatticeAreTheGridsMeasures) {
  for (const int side : {5, 12, 31}) {
    const auto lattice = scenarios::NetworkOf(side * side, scenarios::LatticeEdges(side));
    for (const int dimSize : {1, 2, 4, 9}) {
      for (const double ones : {0.5, 0.9}) {
        const auto model = RandomModel(side, dimSize, ones, static_cast<std::uint64_t>(side * 100 + dimSize));
        RegionCounter grid;
        RegionCounter edges;
        EXPECT_EQ(edges.Measure(*model, *lattice), grid.Measure(*model)) << side << " " << dimSize;
        const RegionSizes onGrid = MeasureRegionSizes(grid, *model);
        const RegionSizes onEdges = MeasureRegionSizes(edges, *model, *lattice);
        EXPECT_EQ(onEdges.byStrategy, onGrid.byStrategy);
        EXPECT_EQ(onEdges.agentMeanSize, onGrid.agentMeanSize);
        CorrelationCounter correlation;
        const SpatialCorrelation expected = correlation.Measure(*model, 0);
        const SpatialCorrelation measured = MeasureCorrelation(*model, *lattice, LargestRadius(side));
        EXPECT_EQ(measured.sameStrategy, expected.sameStrategy) << side << " " << dimSize;
        EXPECT_EQ(measured.traitOverlap, expected.traitOverlap);
        EXPECT_EQ(measured.censusShare, expected.censusShare);
        EXPECT_EQ(measured.length, expected.length);
      }
    }
  }
}

// Agents 0 - 1 - 2 - 3 on a path holding strategies 1, 1, 2, 1; agents 4 - 5
// holding 2 and 2; agent 6 alone (strategy 1), and agents 7, 8 alone.
TEST(NetworkMeasures, FollowTheEdgesOfASmallNetwork) {
  const auto network = scenarios::NetworkOf(9, {{0, 1}, {1, 2}, {2, 3}, {4, 5}});
  auto model = std::make_unique<Model>();
  model->World = TWorld(3);
  const int strategy[9] = {1, 1, 2, 1, 2, 2, 1, 2, 2};
  for (std::int32_t agent = 0; agent < 9; ++agent) model->World[agent].Strategy[1] = strategy[agent] == 2 ? 1 : 0;
  SetUpStrategySpaceOf(*model, 1);
  RegionCounter counter;
  // Regions {0, 1}, {2}, {3}, {4, 5}, {6}, {7}, {8}; edges 1-2 and 2-3 of four unlike.
  EXPECT_EQ(counter.Measure(*model, *network), (RegionStats{7, 2, 0.5, 2}));
  std::vector<RegionCounter::Region> regions;
  counter.RegionsMeasured(regions);
  ASSERT_EQ(regions.size(), 7u);
  EXPECT_EQ(regions[0].size, 2);  // by their first agents: 0, 2, 3, 4, 6, 7, 8
  EXPECT_EQ(regions[3].size, 2);
  EXPECT_EQ(regions[3].code, 1);

  // Ordered pairs at distance 1: the four edges both ways, two of them of
  // one strategy each way; at 2: 0-2, 1-3 both ways, one alike; at 3: 0-3, alike.
  const SpatialCorrelation c = MeasureCorrelation(*model, *network, 0);
  EXPECT_EQ(c.sameStrategy, (std::vector<double>{4.0 / 8, 2.0 / 4, 2.0 / 2}));
  EXPECT_EQ(c.traitOverlap, c.sameStrategy);  // one trait
  EXPECT_EQ(c.censusShare, (4.0 * 4 + 5.0 * 5) / 81);
  EXPECT_EQ(MeasureCorrelation(*model, *network, 2).sameStrategy.size(), 2u);
}

TEST(NetworkMeasures, WithoutEdgesEveryAgentIsARegionAndNoPairMeets) {
  const auto network = scenarios::NetworkOf(4, {});
  auto model = std::make_unique<Model>();
  model->World = TWorld(2);
  SetUpStrategySpaceOf(*model, 2);
  RegionCounter counter;
  EXPECT_EQ(counter.Measure(*model, *network), (RegionStats{4, 1, 0.0, 1}));
  const SpatialCorrelation c = MeasureCorrelation(*model, *network, 0);
  EXPECT_TRUE(c.sameStrategy.empty());
  EXPECT_EQ(c.length, 0);
}

}  // namespace
}  // namespace quillmere
