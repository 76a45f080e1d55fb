#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "differential.h"

namespace quillmere {
namespace {

using testing::CombinationAt;
using testing::EngineMatchesReference;
using testing::SettingsFor;

class EngineAgainstReference : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!testing::kReferenceIsExact) GTEST_SKIP() << "long double has no 64-bit significand here";
  }
};

// Every DimSize, Initial Dist and PMutation item under one Distance Par item,
// one or two rounds each, one seed per combination.
TEST_P(EngineAgainstReference, ShortRunsAgreeForEveryOtherChoice) {
  const int distanceParItem = GetParam();
  for (int index = 0; index < testing::kCombinationCount; ++index) {
    const testing::Combination c = CombinationAt(index);
    if (c.distanceParItem != distanceParItem) continue;
    const std::uint64_t seed = 7001 + static_cast<std::uint64_t>(index);
    EXPECT_TRUE(EngineMatchesReference(SettingsFor(c, 1 + index % 2), seed));
  }
}

// A uniform population stops after one round with nothing accepted; the
// worked example's five agents sit in a sea of equal neighbours, where the
// score's totals start far from the usual ones.
TEST_P(EngineAgainstReference, HandMadePopulationsAgree) {
  auto uniform = std::make_unique<TWorld>();
  auto cross = std::make_unique<TWorld>();
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int i = 1; i <= 4; ++i) (*uniform)(X, Y).Strategy[i] = 1;
      const bool centre = std::abs(X - 25) + std::abs(Y - 25) <= 1;
      (*cross)(X, Y).Strategy[1] = centre ? 1 : 0;
      (*cross)(X, Y).Strategy[2] = centre ? 1 : 0;
    }
  }
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    Settings s;
    s.maxRounds = 2;
    s.distanceParItem = GetParam();
    s.dimSizeItem = dimSizeItem;
    EXPECT_TRUE(EngineMatchesReference(s, 31, uniform.get()));
    EXPECT_TRUE(EngineMatchesReference(s, 32, cross.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(DistanceParItems, EngineAgainstReference, ::testing::Range(0, 6));

// Whole runs on other tori, for every Distance Par item and DimSize: small
// and odd sides, a radius of 1 and radii at the largest a side allows.
struct Torus {
  int side;
  int radius;
  int stride = 4;  // every stride-th combination of the other choices (12 still meets every item and DimSize)
};

class EngineAgainstReferenceOnOtherTori : public ::testing::TestWithParam<Torus> {
 protected:
  void SetUp() override {
    if (!testing::kReferenceIsExact) GTEST_SKIP() << "long double has no 64-bit significand here";
  }
};

TEST_P(EngineAgainstReferenceOnOtherTori, ShortRunsAgree) {
  for (int index = 0; index < testing::kCombinationCount; index += GetParam().stride) {
    Settings s = SettingsFor(CombinationAt(index), 2);
    s.side = GetParam().side;
    s.radius = GetParam().radius;
    EXPECT_TRUE(EngineMatchesReference(s, 9001 + static_cast<std::uint64_t>(index)));
  }
}

std::string TorusName(const ::testing::TestParamInfo<Torus>& torus) {
  return "side" + std::to_string(torus.param.side) + "radius" + std::to_string(torus.param.radius);
}

INSTANTIATE_TEST_SUITE_P(Tori, EngineAgainstReferenceOnOtherTori,
                         ::testing::Values(Torus{5, 1}, Torus{5, 2}, Torus{6, 2}, Torus{7, 3}, Torus{11, 1},
                                           Torus{11, 5}, Torus{16, 7}, Torus{23, 11}, Torus{50, 6}, Torus{51, 25, 12}),
                         TorusName);

}  // namespace
}  // namespace quillmere
