// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <memory>
#include <string>

#include "differential.h"
#include "dynamics/similarity.h"
#include "model/initial_population.h"
#include "reference/reference_score.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere {
namespace {

using testing::CombinationAt;
using testing::EngineMatchesReference;
using testing::SettingsFor;

class EngineAgainstReference : public ::testing::TestWithParam<int> {};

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
  auto uniform = std::make_unique<TWorld>(kGridSize);
  auto cross = std::make_unique<TWorld>(kGridSize);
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
    s.distancePar = scenarios::kWindowDistances[static_cast<std::size_t>(GetParam())];
    s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)];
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

class EngineAgainstReferenceOnOtherTori : public ::testing::TestWithParam<Torus> {};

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

// Values beyond the window's items, each in a short run: DimSizes the score
// kernel does not take and exponents above 4 walk the rings; thresholds,
// shares and mutation probabilities run through the kernel where it serves.
struct ValueCase {
  std::string name;
  int dimSize = 4;
  DistancePar distance = DistancePar::Exponent(4);
  InitialDist initialDist = InitialDist::Threshold(0.4);
  double pMutation = 0.5;
  std::int32_t rounds = 2;
  int side = kGridSize;
  int radius = 0;
};

class EngineAgainstReferenceForValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EngineAgainstReferenceForValues, ShortRunsAgree) {
  const ValueCase& c = GetParam();
  Settings s;
  s.maxRounds = c.rounds;
  s.dimSize = c.dimSize;
  s.distancePar = c.distance;
  s.initialDist = c.initialDist;
  s.pMutation = c.pMutation;
  s.side = c.side;
  s.radius = c.radius;
  EXPECT_TRUE(EngineMatchesReference(s, 5150));
}

std::string ValueCaseName(const ::testing::TestParamInfo<ValueCase>& c) { return c.param.name; }

const DistancePar kNb = DistancePar::Nb();
DistancePar E(int e) { return DistancePar::Exponent(e); }
InitialDist T(double t) { return InitialDist::Threshold(t); }
InitialDist Shares(int a, int b, int c, int d) { return InitialDist::PairShares(a, b, c, d); }

INSTANTIATE_TEST_SUITE_P(
    Values, EngineAgainstReferenceForValues,
    ::testing::Values(ValueCase{"DimSize3", 3}, ValueCase{"DimSize5nb", 5, kNb, T(0.4), 0.5, 3},
                      ValueCase{"DimSize8e1", 8, E(1)}, ValueCase{"DimSize10e0", 10, E(0)},
                      ValueCase{"DimSize10e8SmallTorus", 10, E(8), T(0.4), 0.5, 4, 11, 5},
                      ValueCase{"Threshold0", 4, E(4), T(0.0)}, ValueCase{"Threshold1", 10, E(2), T(1.0)},
                      ValueCase{"Threshold03", 2, E(2), T(0.3)}, ValueCase{"Shares8000", 4, E(3), Shares(8, 0, 0, 0)},
                      ValueCase{"Shares2222", 2, kNb, Shares(2, 2, 2, 2), 0.5, 4},
                      ValueCase{"Shares2222DimSize6", 6, E(1), Shares(2, 2, 2, 2)}, ValueCase{"Exponent5", 2, E(5)},
                      ValueCase{"Exponent8", 4, E(8)}, ValueCase{"Exponent8DimSize1", 1, E(8), T(0.5), 0.2, 3},
                      ValueCase{"PMutation0", 2, E(4), T(0.4), 0.0, 5}, ValueCase{"PMutation1", 4, E(4), T(0.4), 1.0},
                      ValueCase{"PMutation005", 3, E(2), T(0.4), 0.05},
                      ValueCase{"PMutation005Kernel", 4, E(1), T(0.4), 0.05, 3}),
    ValueCaseName);

// Far rings with a large exponent: weights d^8 beyond 2^53 are rounded at
// every product, in the engine as in the transcription.
TEST(EngineAgainstReferenceScores, InexactWeightsAgreeScoreByScore) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(199);
  Settings s;
  s.initialDist = InitialDist::Threshold(0.5);
  s.dimSize = 3;
  s.side = 199;
  FixedClock clock(77);
  DefaultValues(*model, s, clock);
  TStrategy reference{};
  for (int X = 1; X <= 199; X += 66) {
    for (int Y = 1; Y <= 199; Y += 49) {
      for (const int e : {5, 7, 8}) {
        const double engine = scenarios::ScoreAtCell(*model, X, Y, reference, E(e), 99);
        const double expected = reference::Similarity(*model, X, Y, reference, E(e), 99);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(engine), std::bit_cast<std::uint64_t>(expected))
            << "(" << X << ", " << Y << ") e " << e;
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
