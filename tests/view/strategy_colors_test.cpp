// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "view/strategy_colors.h"

namespace quillmere {
namespace {

// A weighted RGB distance ("redmean"): 0 for equal colours, about 765 for black and white.
double Distance(TColor a, TColor b) {
  const double mean = (RedOf(a) + RedOf(b)) / 2.0;
  const double r = RedOf(a) - RedOf(b);
  const double g = GreenOf(a) - GreenOf(b);
  const double bl = BlueOf(a) - BlueOf(b);
  return std::sqrt((2 + mean / 256) * r * r + 4 * g * g + (2 + (255 - mean) / 256) * bl * bl);
}

TEST(StrategyColors, TheWindowsDimSizesKeepTheirPalettes) {
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(StrategyColor(n, 2), SmallPalette[n]);
  for (int n = 1; n <= 2; ++n) EXPECT_EQ(StrategyColor(n, 1), SmallPalette[n]);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(StrategyColor(n, 4), LargePalette[n]);
}

// Every other DimSize: no colour used twice, none black like the outlines,
// and strategies one trait apart (neighbours after a single flip) clearly apart.
TEST(StrategyColors, OtherDimSizesGiveDistinctColoursThatSetOneFlipApart) {
  for (int dimSize = 3; dimSize <= 10; ++dimSize) {
    if (dimSize == 4) continue;
    const int count = 1 << dimSize;
    std::set<TColor> seen;
    double closestFlip = 1e9;
    for (int n = 1; n <= count; ++n) {
      const TColor color = StrategyColor(n, dimSize);
      EXPECT_TRUE(seen.insert(color).second) << "DimSize " << dimSize << " strategy " << n;
      EXPECT_GT(Distance(color, clBlack), 200.0) << "DimSize " << dimSize << " strategy " << n;
      for (int bit = 0; bit < dimSize; ++bit) {
        closestFlip = std::min(closestFlip, Distance(color, StrategyColor(((n - 1) ^ (1 << bit)) + 1, dimSize)));
      }
    }
    EXPECT_GT(closestFlip, 120.0) << "DimSize " << dimSize;
  }
}

TEST(StrategyColors, CellColourReadsTenTraits) {
  TStrategy traits{};
  for (int i = 1; i <= 10; ++i) traits[i] = 1;
  EXPECT_EQ(CellColor(traits, 10), GeneratedStrategyColor(1023));
  EXPECT_EQ(CellColor(traits, 4), clBlack);
}

}  // namespace
}  // namespace quillmere
