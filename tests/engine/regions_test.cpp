// SPDX-License-Identifier: MIT
// Regions, the largest region, boundary and strategies present, on hand-made
// worlds with known answers, and against a plain flood fill on random ones.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine_fixtures.h"
#include "stats/regions.h"

namespace quillmere {
namespace {

using Pattern = std::function<int(int X, int Y)>;  // strategy code at column X, row Y (1-based)

std::vector<std::uint8_t> Codes(int side, const Pattern& codeAt) {
  std::vector<std::uint8_t> codes;
  for (int Y = 1; Y <= side; ++Y)
    for (int X = 1; X <= side; ++X) codes.push_back(static_cast<std::uint8_t>(codeAt(X, Y)));
  return codes;
}

bool Within(int value, int low, int high) { return value >= low && value <= high; }

TEST(Regions, HandMadeWorldsOfFiftyByFifty) {
  const struct {
    const char* name;
    Pattern codeAt;
    RegionStats expected;
  } cases[] = {
      {"one strategy everywhere", [](int, int) { return 3; }, {1, 2500, 0.0, 1}},
      {"checkerboard", [](int X, int Y) { return (X + Y) % 2; }, {2500, 1, 1.0, 2}},
      {"vertical stripes of width 5", [](int X, int) { return (X - 1) / 5 % 2; }, {10, 250, 0.1, 2}},
      // A block over the left and right edges is one region, as is one over
      // the top and bottom edges.
      {"joined across the left and right edge",
       [](int X, int Y) { return Within(Y, 10, 12) && (X <= 2 || X >= 49) ? 1 : 0; },
       {2, 2488, 14.0 / 5000, 2}},
      {"joined across the top and bottom edge",
       [](int X, int Y) { return Within(X, 10, 12) && (Y <= 2 || Y >= 49) ? 1 : 0; },
       {2, 2488, 14.0 / 5000, 2}},
      // Diagonal neighbours are not joined: 50 single cells, and the rest
      // (x - y not 0 modulo 50) is one band around the torus.
      {"diagonal chain", [](int X, int Y) { return X == Y ? 1 : 0; }, {51, 2450, 200.0 / 5000, 2}},
      {"sixteen strategies in blocks",
       [](int X, int Y) { return (X - 1) / 13 * 4 + (Y - 1) / 13; },
       {16, 169, 0.08, 16}},
  };
  RegionCounter counter;
  for (const auto& c : cases) {
    EXPECT_EQ(counter.Measure(Codes(50, c.codeAt), 50), c.expected) << c.name;
  }
}

TEST(Regions, MeasuresAModelByItsStrategyNumbers) {
  // Traits beyond DimSize do not count: with one trait in use these are two stripes.
  const auto world = testing::MakeWorld([](int X, int) { return (X <= 25 ? 0b1000u : 0u) | 0b0110u; });
  const auto model = testing::ModelWith(*world, 0);
  RegionCounter counter;
  EXPECT_EQ(counter.Measure(*model), (RegionStats{2, 1250, 100.0 / 5000, 2}));
}

// The regions a flood fill finds, one cell at a time.
template <class Code>
RegionStats FloodFill(const std::vector<Code>& codes, int side) {
  std::vector<int> label(codes.size(), -1);
  RegionStats stats;
  for (std::size_t start = 0; start < codes.size(); ++start) {
    if (label[start] >= 0) continue;
    std::vector<std::size_t> todo{start};
    label[start] = stats.regions;
    int size = 0;
    while (!todo.empty()) {
      const std::size_t cell = todo.back();
      todo.pop_back();
      ++size;
      const int row = static_cast<int>(cell) / side;
      const int column = static_cast<int>(cell) % side;
      const int around[4][2] = {{row, column + 1}, {row, column - 1}, {row + 1, column}, {row - 1, column}};
      for (const auto& [r, c] : around) {
        const auto next = static_cast<std::size_t>((r + side) % side * side + (c + side) % side);
        if (label[next] < 0 && codes[next] == codes[cell]) {
          label[next] = stats.regions;
          todo.push_back(next);
        }
      }
    }
    ++stats.regions;
    stats.largestRegion = std::max(stats.largestRegion, size);
  }
  return stats;
}

TEST(Regions, AgreeWithAFloodFillOnRandomWorlds) {
  std::mt19937 random(7);
  RegionCounter counter;
  for (const int side : {3, 5, 8, 9, 16, 17, 50, 64}) {
    for (const int strategies : {2, 3, 16}) {
      std::uniform_int_distribution<int> code(0, strategies - 1);
      std::vector<std::uint8_t> codes(static_cast<std::size_t>(side * side));
      for (auto& c : codes) c = static_cast<std::uint8_t>(code(random));
      const RegionStats measured = counter.Measure(codes, side);
      const RegionStats filled = FloodFill(codes, side);
      EXPECT_EQ(measured.regions, filled.regions) << "side " << side << ", " << strategies << " strategies";
      EXPECT_EQ(measured.largestRegion, filled.largestRegion) << "side " << side;
    }
  }
}

// Codes above 255 (DimSize 9 and 10): 300 and 44 share their low byte, so a
// byte-wide count would merge their regions.
TEST(Regions, SixteenBitCodesAgreeWithAFloodFill) {
  std::mt19937 random(11);
  RegionCounter counter;
  const std::uint16_t kinds[] = {44, 300, 1023, 0};
  for (const int side : {5, 9, 50}) {
    std::vector<std::uint16_t> codes(static_cast<std::size_t>(side * side));
    for (auto& c : codes) c = kinds[random() % 4];
    const RegionStats measured = counter.Measure(codes, side);
    const RegionStats filled = FloodFill(codes, side);
    EXPECT_EQ(measured.regions, filled.regions) << "side " << side;
    EXPECT_EQ(measured.largestRegion, filled.largestRegion) << "side " << side;
    EXPECT_EQ(measured.strategiesPresent, 4) << "side " << side;
  }
}

// A model of ten traits: every agent on its own strategy code, 1,024 of them in use.
TEST(Regions, MeasuresAModelOfTenTraits) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(kGridSize);
  SetUpStrategySpaceOf(*model, 10);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      const int code = ((Y - 1) * kGridSize + (X - 1)) % 1024;
      for (int i = 1; i <= 10; ++i) model->World(X, Y).Strategy[i] = static_cast<std::uint8_t>((code >> (10 - i)) & 1);
    }
  }
  RegionCounter counter;
  const RegionStats stats = counter.Measure(*model);
  EXPECT_EQ(stats.strategiesPresent, 1024);
  EXPECT_EQ(stats.regions, kAgentCount);
  EXPECT_EQ(stats.boundary, 1.0);
}

}  // namespace
}  // namespace quillmere
