// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "model/model_state.h"

namespace quillmere {
namespace {

// Checks the numbering of strategies and the wrap-around of grid coordinates. The parameterised
// cases copy traits into a zeroed TStrategy and compare StrategyNumberOf with a number worked out
// by hand; the other tests go through a Model and call Wrap directly. The number is the first
// dimSize traits read as a binary number, plus 1: traits 0, 1, 1, 0 give 6 + 1 = 7.
struct StrategyCase {
  int dimSize;
  std::vector<std::uint8_t> traits;  // traits 1..n, the rest 0
  int expected;
};

void PrintTo(const StrategyCase& c, std::ostream* os) { *os << "DimSize " << c.dimSize << " gives " << c.expected; }

class StrategyNumber : public ::testing::TestWithParam<StrategyCase> {};

TEST_P(StrategyNumber, ReadsTheTraitsInUseFirstTraitMostSignificant) {
  const StrategyCase& c = GetParam();
  TStrategy s{};
  // Traits are indexed from 1, hence the shift. Traits beyond dimSize are set too, so the
  // ten-trait case with dimSize 1 shows they are ignored.
  for (std::size_t i = 0; i < c.traits.size(); ++i) s[static_cast<int>(i) + 1] = c.traits[i];
  EXPECT_EQ(StrategyNumberOf(s, c.dimSize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, StrategyNumber,
                         ::testing::Values(StrategyCase{2, {1, 0}, 3}, StrategyCase{2, {1, 1}, 4},
                                           StrategyCase{4, {0, 1, 1, 0}, 7}, StrategyCase{4, {0, 0, 0, 0}, 1},
                                           StrategyCase{4, {1, 1, 1, 1}, 16},
                                           StrategyCase{1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
                                           StrategyCase{1, {1, 0, 0, 0}, 2},
                                           // Any non-zero byte counts as 1.
                                           StrategyCase{2, {7, 0}, 3}));

TEST(Model, StrategyNoReadsTheAgentAtColumnXRowY) {
  Model model;
  model.World = TWorld(kGridSize);
  model.DimSize = 2;
  // Only this agent has a trait set, so swapped coordinates would read an all-zero strategy,
  // number 1, instead of binary 10 plus 1.
  model.World(3, 7).Strategy[1] = 1;
  EXPECT_EQ(model.StrategyNo(3, 7), 3);
  EXPECT_EQ(model.StrategyNo(7, 3), 1);
}

TEST(Torus, WrapsOffsetsBackOntoTheGrid) {
  EXPECT_EQ(Wrap(1 - 1, kGridSize), 50);
  EXPECT_EQ(Wrap(50 + 1, kGridSize), 1);
  EXPECT_EQ(Wrap(30 + 24, kGridSize), 4);
  // Coordinates run from 1 to 50, so 1 - 24 = -23 becomes -23 + 50 = 27.
  EXPECT_EQ(Wrap(1 - 24, kGridSize), 27);
  EXPECT_EQ(Wrap(25, kGridSize), 25);
}

}  // namespace
}  // namespace quillmere
