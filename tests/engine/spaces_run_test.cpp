// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine_fixtures.h"
#include "scenarios/network_scenarios.h"

namespace quillmere::testing {
namespace {

using scenarios::LatticeEdges;
using scenarios::NetworkOf;
using scenarios::OnNetwork;
using scenarios::With;

int TorusDistance(int a, int b, int side) { return std::min(std::abs(a - b), side - std::abs(a - b)); }

// Every ring of the square holds 8d agents at distance max(|dx|, |dy|) = d,
// none twice; its adjacent agents are the four beside it.
TEST(SquareRings, HoldTheAgentsAtTheirDistanceOnce) {
  for (const int side : {5, 9, 50}) {
    const TorusSpace torus(side, LargestRadius(side), Neighbourhood::Square);
    const TorusSpace diamond(side, 1, Neighbourhood::Diamond);
    for (const std::int32_t agent : {0, side - 1, side * side / 2, side * side - 1}) {
      std::set<std::int32_t> met{agent};
      const GridCell a = CellOfAgent(agent, side);
      for (int d = 1; d <= torus.Radius(); ++d) {
        std::vector<std::int32_t> ring;
        torus.AppendRing(agent, d, ring);
        ASSERT_EQ(ring.size(), static_cast<std::size_t>(8 * d)) << side;
        for (const std::int32_t other : ring) {
          const GridCell b = CellOfAgent(other, side);
          EXPECT_EQ(std::max(TorusDistance(a.X, b.X, side), TorusDistance(a.Y, b.Y, side)), d) << side;
          EXPECT_TRUE(met.insert(other).second) << side << " agent " << other << " met twice";
        }
      }
      EXPECT_EQ(met.size(), static_cast<std::size_t>((2 * torus.Radius() + 1) * (2 * torus.Radius() + 1)));
      std::vector<std::int32_t> adjacent;
      std::vector<std::int32_t> fourBeside;
      torus.AppendAdjacent(agent, adjacent);
      diamond.AppendRing(agent, 1, fourBeside);
      EXPECT_EQ(adjacent, fourBeside);
    }
  }
}

// The order in which a score visits them: from the left middle down, along
// the bottom, up the right side, along the top, down the left side.
TEST(SquareRings, AreWalkedFromTheLeftMiddleCounterClockwiseOnTheMap) {
  constexpr int kSide = 9;
  const TorusSpace torus(kSide, 2, Neighbourhood::Square);
  const auto cells = [&](int d) {
    std::vector<std::int32_t> ring;
    torus.AppendRing(AgentAtCell(5, 5, kSide), d, ring);
    std::vector<std::pair<int, int>> at;
    for (const std::int32_t agent : ring) at.emplace_back(CellOfAgent(agent, kSide).X, CellOfAgent(agent, kSide).Y);
    return at;
  };
  using Cells = std::vector<std::pair<int, int>>;
  EXPECT_EQ(cells(1), (Cells{{4, 5}, {4, 6}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}, {4, 4}}));
  EXPECT_EQ(cells(2), (Cells{{3, 5},
                             {3, 6},
                             {3, 7},
                             {4, 7},
                             {5, 7},
                             {6, 7},
                             {7, 7},
                             {7, 6},
                             {7, 5},
                             {7, 4},
                             {7, 3},
                             {6, 3},
                             {5, 3},
                             {4, 3},
                             {3, 3},
                             {3, 4}}));
  // Wrapping at the top left corner.
  std::vector<std::int32_t> corner;
  torus.AppendRing(AgentAtCell(1, 1, kSide), 1, corner);
  EXPECT_EQ(corner.front(), AgentAtCell(kSide, 1, kSide));
  EXPECT_EQ(corner.back(), AgentAtCell(kSide, kSide, kSide));
}

// A network built as the torus's own four-neighbour lattice has the
// diamond's rings as sets, in another order: wherever the order cannot
// matter (every sum exact: exponent 0 or "nb" with DimSize 1, 2 or 4) it
// gives the diamond's runs, logs, populations and scores to the bit.
TEST(LatticeNetwork, GivesTheDiamondsRunsWhereTheOrderCannotMatter) {
  for (const int side : {8, 11, 50}) {
    const auto lattice = NetworkOf(side * side, LatticeEdges(side));
    for (const int radius : {1, 3, LargestRadius(side)}) {
      for (const int distance : {0, 1}) {
        for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
          if (distance == 0 && radius != 1) continue;  // "nb" meets ring 1 alone
          Settings torus = With(distance, dimSizeItem);
          torus.maxRounds = side == 50 ? 6 : 40;
          torus.side = side;
          torus.radius = radius;
          const std::uint64_t seed = 300 + static_cast<std::uint64_t>(side + radius + dimSizeItem);
          auto diamondModel = std::make_unique<Model>();
          const RunOutcome diamond = RunOnce(*diamondModel, torus, seed);
          auto networkModel = std::make_unique<Model>();
          const RunOutcome network = RunOnce(*networkModel, OnNetwork(torus, lattice, side, radius), seed);
          const std::string name = "side " + std::to_string(side) + " radius " + std::to_string(radius) + " item " +
                                   std::to_string(distance) + " DimSize item " + std::to_string(dimSizeItem);
          EXPECT_EQ(network.log, diamond.log) << name;
          EXPECT_EQ(networkModel->World, diamondModel->World) << name;
          EXPECT_EQ(networkModel->Freq, diamondModel->Freq) << name;
          EXPECT_EQ(network.result.rounds, diamond.result.rounds) << name;
        }
      }
    }
  }
}

// With weights the order does matter, and the two part: the guard above
// would notice a network that scored in the diamond's order.
TEST(LatticeNetwork, PartsFromTheDiamondWhereTheOrderMatters) {
  const auto lattice = NetworkOf(50 * 50, LatticeEdges(50));
  Settings torus;
  torus.maxRounds = 10;
  torus.radius = 6;
  torus.dimSize = 3;
  auto diamondModel = std::make_unique<Model>();
  const RunOutcome diamond = RunOnce(*diamondModel, torus, 12);
  auto networkModel = std::make_unique<Model>();
  const RunOutcome network = RunOnce(*networkModel, OnNetwork(torus, lattice, 50, 6), 12);
  EXPECT_NE(networkModel->World, diamondModel->World);
}

// A square or network run taken up from its checkpoint goes on as the whole
// run; a checkpoint is refused to a run of other rings or another network.
TEST(SpaceCheckpoints, GoOnAsTheWholeRunAndOnlyInTheirOwnSpace) {
  const auto network = NetworkOf(100, scenarios::RandomEdges(100, 200, 3));
  Settings square;
  square.maxRounds = 8;
  square.side = 20;
  square.neighbourhood = Neighbourhood::Square;
  for (const Settings& s : {square, OnNetwork(square, network, 10, 2)}) {
    Settings whole = s;
    whole.neighbourhood = s.network ? Neighbourhood::Diamond : Neighbourhood::Square;
    Model model;
    quillmere::Run full(model, whole, 5);
    full.Execute();
    Settings part = whole;
    part.maxRounds = 3;
    Model partModel;
    quillmere::Run first(partModel, part, 5);
    first.Execute();
    const RunCheckpoint checkpoint = first.Checkpoint();
    Model restModel;
    quillmere::Run rest(restModel, ContinuationSettings(checkpoint, 8), 0);
    rest.ContinueFrom(checkpoint);
    rest.Execute();
    EXPECT_EQ(rest.Checkpoint(), full.Checkpoint());

    Settings other = ContinuationSettings(checkpoint, 8);
    if (other.network) {
      other.network = NetworkOf(100, scenarios::RandomEdges(100, 200, 4));
      EXPECT_EQ(ContinuationProblem(checkpoint, other), "the checkpoint's run has another network");
      other.network = NetworkOf(100, scenarios::RandomEdges(100, 200, 3));  // the same edges again
      EXPECT_EQ(ContinuationProblem(checkpoint, other), std::nullopt);
    } else {
      other.neighbourhood = Neighbourhood::Diamond;
      EXPECT_EQ(ContinuationProblem(checkpoint, other), "the checkpoint's run has other rings on the torus");
    }
  }
}

// Asked to stop while forming its sums, the network's kernel gives them up
// and decides by walking the rings: the same decisions.
TEST(NetworkKernel, GivesUpItsSumsWhenAskedToStopAndDecidesAlike) {
  const auto network = NetworkOf(400, scenarios::RandomEdges(400, 800, 2));
  const NetworkSpace space(network, 20, 2);
  Model model;
  Settings s;
  s.side = 20;
  FixedClock clock(3);
  DefaultValues(model, s, clock);
  const std::atomic<bool> stop{true};
  NetworkKernel stopped;
  stopped.StopWhen(stop);
  stopped.Load(model, space);
  stopped.Use(DistancePar::Exponent(2));
  NetworkKernel whole;
  whole.Load(model, space);
  whole.Use(DistancePar::Exponent(2));
  ASSERT_TRUE(whole.Certify(whole.Locate(0), whole.Code(whole.Locate(0)), 1).has_value());
  EXPECT_FALSE(stopped.Certify(stopped.Locate(0), stopped.Code(stopped.Locate(0)), 1).has_value());
  for (std::int32_t agent = 0; agent < 400; agent += 7) {
    const Site site = whole.Locate(agent);
    for (unsigned flipped = 1; flipped < 4; ++flipped) {
      EXPECT_EQ(stopped.Gains(site, stopped.Code(site), flipped), whole.Gains(site, whole.Code(site), flipped));
    }
  }
  EXPECT_EQ(stopped.Decisions().exact, stopped.Decisions().trials);
}

}  // namespace
}  // namespace quillmere::testing
