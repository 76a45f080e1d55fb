// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "dynamics/similarity.h"
#include "engine_fixtures.h"

namespace quillmere {
namespace {

using testing::MakeWorld;
using testing::ModelWith;

// Checks the similarity score of one agent against numbers worked by hand, from the cells a score
// visits to the sums it gives. The ring tests settle which cells lie at each distance and in what
// order. The scoring tests build a population from a function of the cell, make a model of it and
// score one cell against a reference strategy, which has to be copied before a trait is flipped.
// Distances are passed as item numbers: 0 is nb, and items 1 to 5 stand for the exponents 0 to 4.
constexpr int kNb = 0;

using scenarios::kWindowRadius;
using scenarios::ScoreAtCell;

// The cells of rings 1..maxDistance around (X, Y) as the window's torus lists them.
std::vector<std::pair<int, int>> RingCells(int X, int Y, int maxDistance) {
  // Rings are appended from the nearest outwards into one list, so the result is ordered by
  // distance and, within a ring, by the torus's own order.
  const TorusSpace torus(kGridSize, kWindowRadius, Neighbourhood::Diamond);
  std::vector<std::int32_t> agents;
  for (int d = 1; d <= maxDistance; ++d) torus.AppendRing(AgentAtCell(X, Y, kGridSize), d, agents);
  std::vector<std::pair<int, int>> cells;
  for (const std::int32_t agent : agents) {
    const GridCell cell = CellOfAgent(agent, kGridSize);
    cells.emplace_back(cell.X, cell.Y);
  }
  return cells;
}

// Distance along one axis, taking the shorter way round: 50 and 1 differ by 49, but 50 - 49 = 1,
// so they are neighbours.
int TorusDistance(int a, int b) {
  const int d = std::abs(a - b);
  return std::min(d, kGridSize - d);
}

TEST(Rings, VisitTheCornerAgentsNeighboursInScoringOrder) {
  // Each ring starts at its left tip and passes through the bottom, right and top. From (1, 1) the
  // left neighbour wraps to column 50 and the upper one to row 50.
  const std::vector<std::pair<int, int>> expected{
      {50, 1}, {1, 2},  {2, 1}, {1, 50},                                     // ring 1
      {49, 1}, {50, 2}, {1, 3}, {2, 2},  {3, 1}, {2, 50}, {1, 49}, {50, 50}  // ring 2
  };
  EXPECT_EQ(RingCells(1, 1, 2), expected);
}

TEST(Rings, CoverEveryCellWithinDistance24ExactlyOnce) {
  for (auto [X, Y] : {std::pair{1, 1}, std::pair{50, 50}, std::pair{25, 25}, std::pair{50, 1}, std::pair{13, 40}}) {
    const auto cells = RingCells(X, Y, kWindowRadius);
    const std::set<std::pair<int, int>> distinct(cells.begin(), cells.end());
    // 4 * (1 + 2 + ... + 24) = 4 * 300 = 1200. The list and the set must both have this size,
    // which rules out a cell listed twice.
    EXPECT_EQ(cells.size(), 1200u);
    EXPECT_EQ(distinct.size(), 1200u);
    // Runs on across the rings: indices 0 to 3 must lie at distance 1, 4 to 11 at distance 2, and
    // so on.
    int index = 0;
    for (int d = 1; d <= kWindowRadius; ++d) {
      for (int n = 0; n < 4 * d; ++n, ++index) {
        const auto [x, y] = cells[static_cast<std::size_t>(index)];
        EXPECT_EQ(TorusDistance(x, X) + TorusDistance(y, Y), d);
      }
    }
  }
}

TEST(SelfDivisor, IsFormedInExtendedPrecisionAndRoundedOnce) {
  EXPECT_EQ(SelfDivisor(0), 1.0);
  EXPECT_EQ(SelfDivisor(1), 0.84);
  const double stepwise = 0.84 * 0.84 * 0.84 * 0.84;
  // Multiplying in doubles rounds after each step and ends one representable value too low, so the
  // expected divisor is the next double up. An approximate comparison would not tell the two
  // apart.
  EXPECT_EQ(SelfDivisor(4), std::nextafter(stepwise, 1.0));
}

// The agent at (25, 25) and its four adjacent agents hold 1 1, everyone else 0 0.
std::unique_ptr<Model> WorkedExampleModel() {
  // The first trait is the highest of the four bits, so 0b1100 is the strategy 1 1.
  auto world = MakeWorld([](int X, int Y) {
    const int d = std::abs(X - 25) + std::abs(Y - 25);
    return d <= 1 ? 0b1100u : 0u;
  });
  return ModelWith(*world, 1);
}

struct WorkedCase {
  int distancePar;
  // Scores against the unflipped strategy: as it stands, with trait 1 set to 0, and with both
  // traits set to 0.
  double noFlip, firstFlipped, bothFlipped;
};

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << "Distance Par item " << c.distancePar; }

class WorkedExample : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedExample, ScoresMatchTheTable) {
  const WorkedCase& c = GetParam();
  auto model = WorkedExampleModel();
  // A copy, so it keeps the old traits while the flips below change the agent in the model.
  const TStrategy reference = model->World(25, 25).Strategy;
  TAgent& agent = model->World(25, 25);
  EXPECT_NEAR(ScoreAtCell(*model, 25, 25, reference, c.distancePar), c.noFlip, 5e-4);
  agent.Strategy[1] = 0;
  EXPECT_NEAR(ScoreAtCell(*model, 25, 25, reference, c.distancePar), c.firstFlipped, 5e-4);
  agent.Strategy[2] = 0;
  EXPECT_NEAR(ScoreAtCell(*model, 25, 25, reference, c.distancePar), c.bothFlipped, 5e-4);
}

// Item 1 weighs all cells alike. Unflipped, the agent and its four neighbours match fully: 1 + 4 =
// 5. With one trait flipped, everyone matches by half: 0.5 + 2 + 1196 / 2 = 600.5. With both
// flipped, the 1196 others match fully and the five not at all.
INSTANTIATE_TEST_SUITE_P(AllItems, WorkedExample,
                         ::testing::Values(WorkedCase{0, 4, 2, 0}, WorkedCase{1, 5, 600.5, 1196},
                                           WorkedCase{2, 5.190, 48.595, 92.000}, WorkedCase{3, 5.417, 8.261, 11.104},
                                           WorkedCase{4, 5.687, 4.052, 2.416}, WorkedCase{5, 6.009, 3.407, 0.805}));

// A trial keeps the first-trait flip exactly when its score strictly rises.
TEST(WorkedExample, FirstTraitFlipIsKeptUnderZeroOneTwoOnly) {
  // Indexed by item, and in line with the table above: item 3 rises from 5.417 to 8.261, item 4
  // falls from 5.687 to 4.052.
  const bool kept[] = {false, true, true, true, false, false};
  for (int item = 0; item < 6; ++item) {
    auto model = WorkedExampleModel();
    const TStrategy reference = model->World(25, 25).Strategy;
    const double S0 = ScoreAtCell(*model, 25, 25, reference, item);
    model->World(25, 25).Strategy[1] = 0;
    const double S1 = ScoreAtCell(*model, 25, 25, reference, item);
    EXPECT_EQ(S1 > S0, kept[item]) << "item " << item;
  }
}

struct UniformCase {
  int distancePar;
  double score;
  double tolerance;
};

TEST(Similarity, UniformPopulationScoresTheFullWeightsForEveryDimSize) {
  // Everyone matches, so a score is the sum of the weights. For item 2 each ring gives 4d / d = 4,
  // hence 24 * 4 + 1 / 0.84 = 97.190. A tolerance of 0 demands equality, as those sums are whole
  // numbers.
  const UniformCase cases[] = {{0, 4, 0},         {1, 1201, 0},     {2, 97.190, 5e-4},
                               {3, 16.521, 5e-4}, {4, 8.104, 5e-4}, {5, 6.813, 5e-4}};
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    auto model = ModelWith(*MakeWorld([](int, int) { return 0b1010u; }), dimSizeItem);
    for (const UniformCase& c : cases) {
      const double score = ScoreAtCell(*model, 7, 44, model->World(7, 44).Strategy, c.distancePar);
      EXPECT_NEAR(score, c.score, c.tolerance) << "item " << c.distancePar << " dimSizeItem " << dimSizeItem;
    }
  }
}

TEST(Similarity, NbIgnoresTheAgentsOwnTraitsAndFarCells) {
  // Only (10, 11) and (11, 10) of the four adjacent agents share the agent's trait.
  auto model = ModelWith(*MakeWorld([](int X, int Y) {
    if ((X == 10 && Y == 11) || (X == 11 && Y == 10) || (X == 10 && Y == 10)) return 0b1000u;
    // (9, 10) and (10, 9) have coordinate sums of 19, which 3 does not divide, so they hold 0.
    // Many cells farther off do hold the trait, and they must add nothing to the score of 2.
    return (X + Y) % 3 == 0 ? 0b1000u : 0u;
  }),
                         0);
  TStrategy differentReference{};
  EXPECT_EQ(ScoreAtCell(*model, 10, 10, differentReference, kNb), 2.0);
}

// DimSize 1, " 0": S0 = 1 + k for k ring agents holding the old trait,
// S1 = 1200 - k after the flip, so a flip wins exactly when k <= 599.
TEST(Similarity, ZeroExponentFlipThresholdIs599) {
  for (const auto& [threshold, kept] :
       {std::pair{599, true}, std::pair{600, false}, std::pair{0, true}, std::pair{1200, false}}) {
    const int k = threshold;  // a lambda may not capture a structured binding with every compiler
    auto world = MakeWorld([](int, int) { return 0b1000u; });
    int placed = 0;
    // The first k ring cells visited get the old trait 0 and the rest get 1. Which cells they are
    // does not matter, since exponent 0 weighs them equally. The centre is not in a ring and is
    // set separately.
    ForEachRingCell(20, 20, kWindowRadius, kGridSize, Neighbourhood::Diamond,
                    [&](int x, int y, int) { (*world)(x, y).Strategy[1] = placed++ < k ? 0 : 1; });
    (*world)(20, 20).Strategy[1] = 0;
    auto model = ModelWith(*world, 0);
    const TStrategy reference = model->World(20, 20).Strategy;
    const double S0 = ScoreAtCell(*model, 20, 20, reference, 1);
    model->World(20, 20).Strategy[1] = 1;
    const double S1 = ScoreAtCell(*model, 20, 20, reference, 1);
    EXPECT_EQ(S0, 1.0 + k);
    EXPECT_EQ(S1, 1200.0 - k);
    // At k = 599 the scores are 600 and 601, so the flip wins; at k = 600 they are 601 and 600, so
    // it loses.
    EXPECT_EQ(S1 > S0, kept) << "k " << k;
  }
}

}  // namespace
}  // namespace quillmere
