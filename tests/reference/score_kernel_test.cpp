// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>

#include "dynamics/score_kernel.h"
#include "dynamics/similarity.h"
#include "model/initial_population.h"
#include "reference/reference_score.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere {
namespace {

// Comparing raw bits is stricter than ==: it tells 0.0 from -0.0, and a NaN matches only the same
// NaN pattern.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// A population whose traits are 1 with probability `ones`: near 0 or 1 the
// neighbourhoods agree and the totals run high, near 1/2 they stay low.
std::unique_ptr<Model> RandomModel(std::mt19937_64& random, double ones, int dimSizeItem, int side = kGridSize) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(side);
  std::bernoulli_distribution trait(ones);
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      for (int i = 1; i <= kTraitSlots; ++i) model->World(X, Y).Strategy[i] = trait(random) ? 1 : 0;
    }
  }
  SetUpStrategySpaceOf(*model, scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)]);
  return model;
}

constexpr int kWindowRadius = LargestRadius(kGridSize);

// The kernel's site of the agent at (X, Y).
Site At(const ScoreKernel& kernel, const Model& model, int X, int Y) {
  return kernel.Locate(AgentAtCell(X, Y, model.World.Side()));
}

// The agent at (X, Y) holding `code` instead of its traits, which stay the reference.
double ReferenceScore(Model& model, int X, int Y, unsigned code, int item, int radius = kWindowRadius) {
  TAgent& agent = model.World(X, Y);
  const TStrategy reference = agent.Strategy;
  for (int i = 1; i <= model.DimSize; ++i) agent.Strategy[i] = (code >> (model.DimSize - i)) & 1u;
  const double score = reference::Similarity(model, X, Y, reference, item, radius);
  agent.Strategy = reference;
  return score;
}

class ScoreKernelAgainstReference : public ::testing::TestWithParam<int> {
 protected:
  std::mt19937_64 random_{static_cast<std::uint64_t>(GetParam()) + 5};
};

// Every candidate strategy of sampled agents, scored by the kernel (alone and
// in pairs) and by the plain transcription; then again after accepted changes.
TEST_P(ScoreKernelAgainstReference, ScoresAreBitIdenticalBeforeAndAfterChanges) {
  const int item = GetParam();
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    for (double ones : {0.5, 0.85, 0.97}) {
      auto model = RandomModel(random_, ones, dimSizeItem);
      const int dimSize = model->DimSize;
      auto kernel = std::make_unique<ScoreKernel>();
      kernel->Load(*model, kWindowRadius, Neighbourhood::Diamond);
      kernel->Use(scenarios::kWindowDistances[static_cast<std::size_t>(item)]);
      std::uniform_int_distribution<int> coordinate(1, kGridSize);
      for (int sample = 0; sample < 60; ++sample) {
        const int X = coordinate(random_);
        const int Y = coordinate(random_);
        const unsigned own = kernel->Code(At(*kernel, *model, X, Y));
        ASSERT_EQ(own, static_cast<unsigned>(model->StrategyNo(X, Y) - 1));
        for (unsigned code = 0; code < (1u << dimSize); ++code) {
          const int unchanged = dimSize - std::popcount(code ^ own);
          const double expected = ReferenceScore(*model, X, Y, code, item);
          ASSERT_EQ(Bits(kernel->Score(At(*kernel, *model, X, Y), code, unchanged)), Bits(expected))
              << "(" << X << ", " << Y << ") code " << code << " DimSize " << dimSize << " ones " << ones;
          double S0 = 0.0;
          double S1 = 0.0;
          kernel->ScoreBoth(At(*kernel, *model, X, Y), own, code, unchanged, S0, S1);
          ASSERT_EQ(Bits(S1), Bits(expected));
          ASSERT_EQ(Bits(S0), Bits(ReferenceScore(*model, X, Y, own, item)));
        }
        // Accept a random change, as a trial would, and keep going.
        const unsigned changed = static_cast<unsigned>(random_()) & ((1u << dimSize) - 1);
        for (int i = 1; i <= dimSize; ++i) model->World(X, Y).Strategy[i] = (changed >> (dimSize - i)) & 1u;
        kernel->Change(At(*kernel, *model, X, Y), changed);
      }
    }
  }
}

// The engine's one-off Similarity, which the tests use, agrees too.
TEST_P(ScoreKernelAgainstReference, OneOffSimilarityIsBitIdentical) {
  const int item = GetParam();
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    auto model = RandomModel(random_, 0.8, dimSizeItem);
    for (int sample = 0; sample < 40; ++sample) {
      const int X = 1 + static_cast<int>(random_() % kGridSize);
      const int Y = 1 + static_cast<int>(random_() % kGridSize);
      TStrategy reference = model->World(X, Y).Strategy;
      reference[1] = static_cast<std::uint8_t>(random_() % 2);
      EXPECT_EQ(Bits(scenarios::ScoreAtCell(*model, X, Y, reference, item)),
                Bits(reference::Similarity(*model, X, Y, reference, item)));
    }
  }
}

// Range excludes its end, so the items are 0 to 5.
INSTANTIATE_TEST_SUITE_P(DistanceParItems, ScoreKernelAgainstReference, ::testing::Range(0, 6));

// Other tori and radii: small and odd sides, a radius of 1 and radii at the
// largest a side allows, and a radius above 63 (once the counts' limit).
TEST(ScoreKernelOnOtherTori, ScoresAreBitIdenticalToThePlainTranscription) {
  const struct {
    int side;
    int radius;
    int samples;
  } tori[] = {{5, 1, 10},   {5, 2, 10},  {6, 2, 10},  {7, 3, 12},   {9, 1, 12},  {12, 5, 12},
              {23, 11, 12}, {50, 6, 12}, {64, 31, 8}, {100, 24, 8}, {129, 64, 3}};
  std::mt19937_64 random(17);
  for (const auto& torus : tori) {
    for (int item = 0; item < 6; ++item) {
      for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
        auto model = RandomModel(random, 0.8, dimSizeItem, torus.side);
        const int dimSize = model->DimSize;
        auto kernel = std::make_unique<ScoreKernel>();
        kernel->Load(*model, torus.radius, Neighbourhood::Diamond);
        kernel->Use(scenarios::kWindowDistances[static_cast<std::size_t>(item)]);
        EXPECT_TRUE(kernel->CountsRings());  // every radius decides from the sums
        std::uniform_int_distribution<int> coordinate(1, torus.side);
        for (int sample = 0; sample < torus.samples; ++sample) {
          const int X = coordinate(random);
          const int Y = coordinate(random);
          const unsigned own = kernel->Code(At(*kernel, *model, X, Y));
          for (unsigned code = 0; code < (1u << dimSize); ++code) {
            const int unchanged = dimSize - std::popcount(code ^ own);
            ASSERT_EQ(Bits(kernel->Score(At(*kernel, *model, X, Y), code, unchanged)),
                      Bits(ReferenceScore(*model, X, Y, code, item, torus.radius)))
                << "side " << torus.side << " radius " << torus.radius << " item " << item << " DimSize " << dimSize
                << " at (" << X << ", " << Y << ") code " << code;
          }
          const unsigned changed = static_cast<unsigned>(random()) & ((1u << dimSize) - 1);
          for (int i = 1; i <= dimSize; ++i) model->World(X, Y).Strategy[i] = (changed >> (dimSize - i)) & 1u;
          kernel->Change(At(*kernel, *model, X, Y), changed);
        }
      }
    }
  }
}

TEST(ScoreKernel, StateAndTablesStayUnderFourMebibytes) {
  Model model;
  model.World = TWorld(kGridSize);
  SetUpStrategySpaceOf(model, scenarios::kWindowDimSizes[2]);  // DimSize 4: the largest counts
  auto kernel = std::make_unique<ScoreKernel>();
  kernel->Load(model, kWindowRadius, Neighbourhood::Diamond);
  kernel->Use(scenarios::kWindowDistances[static_cast<std::size_t>(5)]);
  EXPECT_LT(kernel->Bytes(), std::size_t{4} << 20);
}

}  // namespace
}  // namespace quillmere
