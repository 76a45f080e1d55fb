// SPDX-License-Identifier: MIT
// Region-size distributions, spatial correlation and trait shares: on
// hand-made worlds with known answers, and against plain counts (a flood
// fill, every pair of agents) on random ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "stats/correlation.h"
#include "stats/region_sizes.h"
#include "stats/regions.h"
#include "stats/trait_shares.h"

namespace quillmere {
namespace {

using Pattern = std::function<int(int x, int y)>;  // strategy code at column x, row y (0-based)

std::vector<std::uint16_t> Codes(int side, const Pattern& codeAt) {
  std::vector<std::uint16_t> codes;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) codes.push_back(static_cast<std::uint16_t>(codeAt(x, y)));
  return codes;
}

std::unique_ptr<Model> ModelOf(int side, int dimSize, const std::vector<std::uint16_t>& codes) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(side);
  model->DimSize = static_cast<std::uint8_t>(dimSize);
  model->StrategyCount = static_cast<std::uint8_t>(1 << dimSize);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const unsigned code = codes[static_cast<std::size_t>(y * side + x)];
      for (int k = 1; k <= dimSize; ++k) model->World(x + 1, y + 1).Strategy[k] = (code >> (dimSize - k)) & 1u;
    }
  }
  return model;
}

struct ExpectedSizes {
  std::vector<RegionSizeCount> byStrategy;
  std::vector<RegionSizeCount> overall;
  double meanSize;
  std::int32_t secondLargest;
  double agentMeanSize;
};

struct ExpectedCorrelation {
  double c1, c2;              // C(1), C(2)
  double overlap1, overlap2;  // mean trait overlap at 1 and 2
  double censusShare;
  std::optional<std::int32_t> length;
};

struct HandMadeCase {
  const char* name;
  int dimSize;
  Pattern codeAt;
  int maxDistance;  // 0: all 24
  ExpectedSizes sizes;
  ExpectedCorrelation correlation;
  std::vector<double> traitShares;
};

void PrintTo(const HandMadeCase& c, std::ostream* os) { *os << c.name; }

bool Within(int value, int low, int high) { return value >= low && value <= high; }

// Stripes of width w (two strategies): a pair r <= w apart is alike with
// probability 1 - r / 2w. Blocks of 5 x 5 alternating like a checkerboard:
// along each axis a step of a crosses a block edge with probability a / 5,
// and a pair is alike when it crosses both edges or neither. A lone block's
// unlike pairs at an offset are its cells whose partner falls outside it.
const HandMadeCase kHandMade[] = {
    {"one strategy everywhere",
     2,
     [](int, int) { return 3; },
     0,
     {{{4, 2500, 1}}, {{0, 2500, 1}}, 2500, 0, 2500},
     {1, 1, 1, 1, 1, 0},
     {1, 1}},
    {"checkerboard of opposite strategies",
     2,
     [](int x, int y) { return (x + y) % 2 * 3; },
     0,
     {{{1, 1, 1250}, {4, 1, 1250}}, {{0, 1, 2500}}, 1, 1, 1},
     {0, 1, 0, 1, 0.5, 0},
     {0.5, 0.5}},
    {"vertical stripes of width 5, one trait apart",
     2,
     [](int x, int) { return x / 5 % 2; },
     0,
     {{{1, 250, 5}, {2, 250, 5}}, {{0, 250, 10}}, 250, 250, 250},
     {0.9, 0.8, 0.95, 0.9, 0.5, 4},
     {0, 0.5}},
    {"halves, measured to distance 10 only",
     1,
     [](int x, int) { return x < 25 ? 0 : 1; },
     10,
     {{{1, 1250, 1}, {2, 1250, 1}}, {{0, 1250, 2}}, 1250, 1250, 1250},
     {0.98, 0.96, 0.98, 0.96, 0.5, std::nullopt},
     {0.5}},
    {"blocks of 5 x 5 like a checkerboard",
     2,
     [](int x, int y) { return (x / 5 + y / 5) % 2 * 2; },
     0,
     {{{1, 25, 50}, {3, 25, 50}}, {{0, 25, 100}}, 25, 25, 25},
     {0.8, 0.64, 0.9, 0.82, 0.5, 3},
     {0.5, 0}},
    // Its neighbours agree less often than two agents picked at random.
    {"one agent apart",
     1,
     [](int x, int y) { return x == 7 && y == 9 ? 1 : 0; },
     0,
     {{{1, 2499, 1}, {2, 1, 1}}, {{0, 1, 1}, {0, 2499, 1}}, 1250, 1, (2499.0 * 2499 + 1) / 2500},
     {0.9992, 0.9992, 0.9992, 0.9992, (2499.0 * 2499 + 1) / (2500.0 * 2500), 0},
     {1.0 / 2500}},
    // Joined over the left and right edges: one region of 6 x 3 around the
    // torus's seam, two traits apart from the rest; C(4) is the first below.
    {"a block over the seam",
     4,
     [](int x, int y) { return Within(y, 10, 12) && (x <= 2 || x >= 47) ? 9 : 0; },
     0,
     {{{1, 2482, 1}, {10, 18, 1}}, {{0, 18, 1}, {0, 2482, 1}}, 1250, 18, (2482.0 * 2482 + 18 * 18) / 2500},
     {1 - 36.0 / 10000, 1 - 136.0 / 20000, 1 - 18.0 / 10000, 1 - 68.0 / 20000,
      (2482.0 * 2482 + 18 * 18) / (2500.0 * 2500), 4},
     {18.0 / 2500, 0, 0, 18.0 / 2500}},
};

class HandMadeWorlds : public ::testing::TestWithParam<HandMadeCase> {};

TEST_P(HandMadeWorlds, HaveTheirKnownMeasures) {
  const HandMadeCase& c = GetParam();
  const auto model = ModelOf(50, c.dimSize, Codes(50, c.codeAt));

  RegionCounter regions;
  const RegionSizes sizes = MeasureRegionSizes(regions, *model);
  EXPECT_EQ(sizes.byStrategy, c.sizes.byStrategy);
  EXPECT_EQ(sizes.overall, c.sizes.overall);
  EXPECT_DOUBLE_EQ(sizes.meanSize, c.sizes.meanSize);
  EXPECT_EQ(sizes.secondLargest, c.sizes.secondLargest);
  EXPECT_DOUBLE_EQ(sizes.agentMeanSize, c.sizes.agentMeanSize);

  CorrelationCounter correlation;
  const SpatialCorrelation measured = correlation.Measure(*model, c.maxDistance);
  ASSERT_EQ(measured.sameStrategy.size(), static_cast<std::size_t>(c.maxDistance == 0 ? 24 : c.maxDistance));
  const ExpectedCorrelation& e = c.correlation;
  EXPECT_NEAR(measured.sameStrategy[0], e.c1, 1e-12);
  EXPECT_NEAR(measured.sameStrategy[1], e.c2, 1e-12);
  EXPECT_NEAR(measured.traitOverlap[0], e.overlap1, 1e-12);
  EXPECT_NEAR(measured.traitOverlap[1], e.overlap2, 1e-12);
  EXPECT_DOUBLE_EQ(measured.censusShare, e.censusShare);
  EXPECT_EQ(measured.length, e.length);

  const std::vector<double> shares = TraitShares(*model);
  ASSERT_EQ(shares.size(), c.traitShares.size());
  for (std::size_t k = 0; k < shares.size(); ++k) EXPECT_DOUBLE_EQ(shares[k], c.traitShares[k]) << "trait " << k + 1;
  // The round tables form the shares from the census: the same numbers.
  std::vector<std::int32_t> census(std::size_t{1} << c.dimSize, 0);
  for (int X = 1; X <= 50; ++X) {
    for (int Y = 1; Y <= 50; ++Y) ++census[static_cast<std::size_t>(model->StrategyNo(X, Y) - 1)];
  }
  EXPECT_EQ(TraitSharesOfCensus(census, c.dimSize), shares);
}

INSTANTIATE_TEST_SUITE_P(Measures, HandMadeWorlds, ::testing::ValuesIn(kHandMade));

TEST(CorrelationLength, CoversItsEdgeCases) {
  const struct {
    std::vector<double> c;
    double censusShare;
    std::optional<std::int32_t> length;
  } cases[] = {
      {{}, 0.5, 0},                           // nothing measured
      {{0.5, 0.9}, 0.5, 0},                   // C(1) = C(inf)
      {{0.9, 0.7, 0.6}, 0.5, 3},              // 0.1 < 0.4 / e: falls at 3
      {{0.9, 0.7, 0.65}, 0.5, std::nullopt},  // 0.15 stays above 0.147
      {{0.9, 0.2}, 0.5, 2},                   // below C(inf) counts as fallen
  };
  for (const auto& c : cases) EXPECT_EQ(CorrelationLength(c.c, c.censusShare), c.length);
}

// Every ordered pair of agents at torus distance r (1..R), counted directly.
struct DirectCounts {
  std::vector<double> same;
  std::vector<double> overlap;
};

DirectCounts CountEveryPair(const std::vector<std::uint16_t>& codes, int side, int dimSize, int R) {
  std::vector<std::int64_t> pairs(static_cast<std::size_t>(R) + 1), same(pairs.size()), common(pairs.size());
  const auto apart = [side](int a, int b) { return std::min(std::abs(a - b), side - std::abs(a - b)); };
  const int agents = side * side;
  for (int i = 0; i < agents; ++i) {
    for (int j = 0; j < agents; ++j) {
      const int r = apart(i % side, j % side) + apart(i / side, j / side);
      if (r < 1 || r > R) continue;
      const unsigned a = codes[static_cast<std::size_t>(i)];
      const unsigned b = codes[static_cast<std::size_t>(j)];
      ++pairs[static_cast<std::size_t>(r)];
      same[static_cast<std::size_t>(r)] += a == b;
      for (int k = 0; k < dimSize; ++k) common[static_cast<std::size_t>(r)] += ((a ^ b) >> k & 1u) == 0;
    }
  }
  DirectCounts counts;
  for (std::size_t r = 1; r < pairs.size(); ++r) {
    counts.same.push_back(static_cast<double>(same[r]) / static_cast<double>(pairs[r]));
    counts.overlap.push_back(static_cast<double>(common[r]) / static_cast<double>(pairs[r] * dimSize));
  }
  return counts;
}

// Independent codes, or codes drawn for 3 x 3 blocks so that neighbours agree.
std::vector<std::uint16_t> RandomCodes(std::mt19937& random, int side, int dimSize, bool blocky) {
  std::uniform_int_distribution<int> code(0, (1 << dimSize) - 1);
  std::vector<std::uint16_t> drawn(static_cast<std::size_t>(side * side));
  for (auto& c : drawn) c = static_cast<std::uint16_t>(code(random));
  if (!blocky) return drawn;
  return Codes(side, [&](int x, int y) { return drawn[static_cast<std::size_t>(y / 3 * side + x / 3)]; });
}

TEST(Correlation, AgreesWithACountOfEveryPairOnRandomWorlds) {
  std::mt19937 random(25);
  CorrelationCounter counter;
  for (int side = 3; side <= 20; ++side) {
    for (const int dimSize : {1, 2, 3, 4, 7, 10}) {
      for (const bool blocky : {false, true}) {
        const auto codes = RandomCodes(random, side, dimSize, blocky);
        const SpatialCorrelation measured = counter.Measure(codes, side, dimSize);
        const DirectCounts direct = CountEveryPair(codes, side, dimSize, LargestRadius(side));
        ASSERT_EQ(measured.sameStrategy.size(), direct.same.size()) << "side " << side;
        for (std::size_t r = 0; r < direct.same.size(); ++r) {
          EXPECT_NEAR(measured.sameStrategy[r], direct.same[r], 1e-12) << "side " << side << " r " << r + 1;
          EXPECT_NEAR(measured.traitOverlap[r], direct.overlap[r], 1e-12) << "side " << side << " r " << r + 1;
        }
      }
    }
  }
}

TEST(Correlation, RowsOfSeveralWordsAgreeWithTheRingWalk) {
  std::mt19937 random(26);
  CorrelationCounter counter;
  const int R = 6;
  for (const int side : {63, 64, 65, 130}) {
    const auto codes = RandomCodes(random, side, 2, true);
    const SpatialCorrelation measured = counter.Measure(codes, side, 2, R);
    for (int r = 1; r <= R; ++r) {
      // Offsets with |dx| + |dy| = r, each pairing every agent once.
      std::int64_t same = 0;
      for (int dx = -r; dx <= r; ++dx) {
        for (const int dy : {r - std::abs(dx), std::abs(dx) - r}) {
          if (dy == 0 && dx == 0) continue;
          for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
              same += codes[static_cast<std::size_t>(y * side + x)] ==
                      codes[static_cast<std::size_t>((y + dy + side) % side * side + (x + dx + side) % side)];
          if (dy == 0) break;  // (dx, 0) once
        }
      }
      EXPECT_NEAR(measured.sameStrategy[static_cast<std::size_t>(r - 1)],
                  static_cast<double>(same) / (4.0 * r * side * side), 1e-12)
          << "side " << side << " r " << r;
    }
  }
}

// Strategy code and size of every region a flood fill finds.
std::vector<RegionSizeCount> FloodFill(const std::vector<std::uint8_t>& codes, int side) {
  std::vector<bool> seen(codes.size());
  std::vector<RegionSizeCount> regions;
  for (std::size_t start = 0; start < codes.size(); ++start) {
    if (seen[start]) continue;
    std::vector<std::size_t> todo{start};
    seen[start] = true;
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
        if (!seen[next] && codes[next] == codes[cell]) {
          seen[next] = true;
          todo.push_back(next);
        }
      }
    }
    regions.push_back(RegionSizeCount{codes[start] + 1, size, 1});
  }
  return regions;
}

TEST(RegionSizes, AgreeWithAFloodFillOnRandomWorlds) {
  std::mt19937 random(27);
  RegionCounter counter;
  for (const int side : {3, 5, 8, 17, 50, 64}) {
    for (const int dimSize : {1, 2, 4}) {
      for (const bool blocky : {false, true}) {
        const auto wide = RandomCodes(random, side, dimSize, blocky);
        const std::vector<std::uint8_t> codes(wide.begin(), wide.end());
        const RegionSizes sizes = MeasureRegionSizes(counter, codes, side);
        std::vector<RegionSizeCount> filled = FloodFill(codes, side);
        std::int32_t regions = 0;
        std::int32_t agents = 0;
        for (const RegionSizeCount& s : sizes.byStrategy) {
          regions += s.count;
          agents += s.count * s.size;
          // Each (strategy, size) once, with as many regions as the flood fill found.
          const auto alike = [&s](const RegionSizeCount& f) { return f.strategy == s.strategy && f.size == s.size; };
          EXPECT_EQ(std::count_if(filled.begin(), filled.end(), alike), s.count) << "side " << side;
        }
        EXPECT_EQ(regions, static_cast<std::int32_t>(filled.size())) << "side " << side;
        EXPECT_EQ(agents, side * side);
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
