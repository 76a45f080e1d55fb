#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "differential.h"
#include "dynamics/score_kernel.h"
#include "model/initial_population.h"

namespace quillmere {
namespace {

// Populations that push the estimate: all alike (every flip a large loss),
// stripes and a checkerboard (ties and exact balances between the traits),
// fair coins (many small differences) and nearly all ones.
enum class Pattern { Uniform, Stripes, Checkerboard, Fair, MostlyOnes };

std::unique_ptr<Model> PatternModel(Pattern pattern, int side, int dimSizeItem, std::mt19937_64& random) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(side);
  std::bernoulli_distribution fair(0.5);
  std::bernoulli_distribution mostly(0.97);
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      for (int i = 1; i <= kTraitSlots; ++i) {
        bool one = false;
        switch (pattern) {
          case Pattern::Uniform: one = i % 2 == 0; break;
          case Pattern::Stripes: one = (Y + i) % 2 == 0; break;
          case Pattern::Checkerboard: one = (X + Y + i) % 2 == 0; break;
          case Pattern::Fair: one = fair(random); break;
          case Pattern::MostlyOnes: one = mostly(random); break;
        }
        model->World(X, Y).Strategy[i] = one ? 1 : 0;
      }
    }
  }
  SetUpStrategySpace(*model, dimSizeItem);
  return model;
}

// For every Distance Par item with weights, DimSize, a range of radii and
// populations: each flip's estimate lies within the threshold of the
// difference of the exact totals (exactly on it where the threshold is 0),
// also after accepted changes have moved the sums; and the threshold stays
// small enough to decide nearly every trial.
TEST(DecisionBound, EstimatesLieWithinTheThresholdOfTheExactDifference) {
  if (!testing::kReferenceIsExact) GTEST_SKIP() << "long double has no 64-bit significand here";
  const struct {
    int side;
    int radius;
    int samples;
  } tori[] = {{5, 1, 10}, {7, 3, 10}, {12, 5, 10}, {50, 6, 10}, {50, 24, 8}, {129, 64, 2}};
  std::mt19937_64 random(23);
  for (const auto& torus : tori) {
    for (int item = 1; item < 6; ++item) {
      for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
        for (Pattern pattern :
             {Pattern::Uniform, Pattern::Stripes, Pattern::Checkerboard, Pattern::Fair, Pattern::MostlyOnes}) {
          auto model = PatternModel(pattern, torus.side, dimSizeItem, random);
          const int dimSize = model->DimSize;
          auto kernel = std::make_unique<ScoreKernel>();
          kernel->Load(*model, torus.radius);
          kernel->UseItem(item);
          std::uniform_int_distribution<int> coordinate(1, torus.side);
          for (int sample = 0; sample < torus.samples; ++sample) {
            const int X = coordinate(random);
            const int Y = coordinate(random);
            const unsigned own = kernel->Code(X, Y);
            for (unsigned flipped = 1; flipped < (1u << dimSize); ++flipped) {
              const auto certificate = kernel->Certify(X, Y, own, flipped);
              ASSERT_TRUE(certificate.has_value());
              double S0 = 0.0;
              double S1 = 0.0;
              kernel->ScoreBoth(X, Y, own, own ^ flipped, dimSize - std::popcount(flipped), S0, S1);
              const long double difference = static_cast<long double>(S1) - S0;  // exact for these magnitudes
              const long double error = certificate->estimate - difference;
              ASSERT_LE(error < 0 ? -error : error, certificate->threshold)
                  << "side " << torus.side << " radius " << torus.radius << " item " << item << " DimSize " << dimSize
                  << " at (" << X << ", " << Y << ") flips " << flipped;
              ASSERT_LT(certificate->threshold, 1e-9);
            }
            const unsigned changed = static_cast<unsigned>(random()) & ((1u << dimSize) - 1);
            for (int i = 1; i <= dimSize; ++i) model->World(X, Y).Strategy[i] = (changed >> (dimSize - i)) & 1u;
            kernel->Change(X, Y, changed);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
