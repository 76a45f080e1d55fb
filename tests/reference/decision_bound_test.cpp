// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <vector>

#include "dynamics/network_kernel.h"
#include "dynamics/score_kernel.h"
#include "model/initial_population.h"
#include "scenarios/engine_scenarios.h"
#include "scenarios/network_scenarios.h"

namespace quillmere {
namespace {

// Populations that push the estimate: all alike (every flip a large loss),
// stripes and a checkerboard (ties and exact balances between the traits),
// fair coins (many small differences) and nearly all ones.
enum class Pattern { Uniform, Stripes, Checkerboard, Fair, MostlyOnes };

std::unique_ptr<Model> PatternModel(Pattern pattern, int side, int dimSize, std::mt19937_64& random) {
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
  SetUpStrategySpaceOf(*model, dimSize);
  return model;
}

constexpr Pattern kPatterns[] = {Pattern::Uniform, Pattern::Stripes, Pattern::Checkerboard, Pattern::Fair,
                                 Pattern::MostlyOnes};

struct Torus {
  int side;
  int radius;
  int samples;
  Neighbourhood shape = Neighbourhood::Diamond;
};

// The flip masks tried at each sample: all of them up to DimSize 5; above,
// every single flip, every trait flipped and a few drawn at random.
std::vector<unsigned> MasksFor(int dimSize, std::mt19937_64& random) {
  const unsigned all = (1u << dimSize) - 1;
  std::vector<unsigned> masks;
  if (dimSize <= 5) {
    for (unsigned flipped = 1; flipped <= all; ++flipped) masks.push_back(flipped);
    return masks;
  }
  for (int bit = 0; bit < dimSize; ++bit) masks.push_back(1u << bit);
  masks.push_back(all);
  for (int k = 0; k < 12; ++k) masks.push_back((static_cast<unsigned>(random()) & all) | 1u);
  return masks;
}

// On every population: each flip's estimate lies within the threshold of the
// difference of the exact totals (exactly on it where the threshold is 0),
// also after accepted changes have moved the sums; and the threshold stays
// below `largestThreshold`, so nearly every trial is decided.
void ExpectEstimatesWithinThreshold(const Torus& torus, int dimSize, const DistancePar& distance,
                                    double largestThreshold, std::mt19937_64& random) {
  for (Pattern pattern : kPatterns) {
    auto model = PatternModel(pattern, torus.side, dimSize, random);
    auto kernel = std::make_unique<ScoreKernel>();
    kernel->Load(*model, torus.radius, torus.shape);
    kernel->Use(distance);
    std::uniform_int_distribution<int> coordinate(1, torus.side);
    for (int sample = 0; sample < torus.samples; ++sample) {
      const int X = coordinate(random);
      const int Y = coordinate(random);
      const Site site = kernel->Locate(AgentAtCell(X, Y, torus.side));
      const unsigned own = kernel->Code(site);
      for (const unsigned flipped : MasksFor(dimSize, random)) {
        const auto certificate = kernel->Certify(site, own, flipped);
        ASSERT_TRUE(certificate.has_value());
        double S0 = 0.0;
        double S1 = 0.0;
        kernel->ScoreBoth(site, own, own ^ flipped, dimSize - std::popcount(flipped), S0, S1);
        const long double difference = static_cast<long double>(S1) - S0;  // exact for these magnitudes
        const long double error = certificate->estimate - difference;
        ASSERT_LE(error < 0 ? -error : error, certificate->threshold)
            << "side " << torus.side << " radius " << torus.radius << " distance " << DistanceParText(distance)
            << " DimSize " << dimSize << " at (" << X << ", " << Y << ") flips " << flipped;
        ASSERT_LT(certificate->threshold, largestThreshold);
      }
      const unsigned changed = static_cast<unsigned>(random()) & ((1u << dimSize) - 1);
      for (int i = 1; i <= dimSize; ++i) model->World(X, Y).Strategy[i] = (changed >> (dimSize - i)) & 1u;
      kernel->Change(site, changed);
    }
  }
}

// Every Distance Par item with weights and every DimSize of the window, over a range of radii.
TEST(DecisionBound, EstimatesLieWithinTheThresholdOfTheExactDifference) {
  const Torus tori[] = {{5, 1, 10}, {7, 3, 10}, {12, 5, 10}, {50, 6, 10}, {50, 24, 8}, {129, 64, 2}};
  std::mt19937_64 random(23);
  for (const Torus& torus : tori) {
    for (int item = 1; item < 6; ++item) {
      for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
        ExpectEstimatesWithinThreshold(torus, scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)],
                                       scenarios::kWindowDistances[static_cast<std::size_t>(item)], 1e-9, random);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Values beyond the window's items: DimSizes that are not powers of two (whose
// m / DimSize is rounded) and up to 10, exponents up to 8; at radius 100 the
// weights d^8 of d >= 99 pass 2^53 and are inexact doubles. With e = 0 the
// totals reach thousands at radius 64, and the threshold with them.
TEST(DecisionBound, EstimatesLieWithinTheThresholdForEveryDimSizeAndExponent) {
  const Torus tori[] = {{5, 1, 4}, {7, 3, 4}, {12, 5, 4}, {50, 24, 3}, {129, 64, 1}};
  const int dimSizes[] = {1, 2, 3, 4, 5, 8, 10};
  const int exponents[] = {0, 1, 5, 8};
  std::mt19937_64 random(29);
  for (const Torus& torus : tori) {
    for (const int exponent : exponents) {
      for (const int dimSize : dimSizes) {
        ExpectEstimatesWithinThreshold(torus, dimSize, DistancePar::Exponent(exponent), 1e-7, random);
        if (HasFatalFailure()) return;
      }
    }
  }
  for (const int dimSize : {3, 10}) {
    ExpectEstimatesWithinThreshold({201, 100, 1}, dimSize, DistancePar::Exponent(8), 1e-7, random);
    if (HasFatalFailure()) return;
  }
}

// The square's rings: 8d cells a ring, twice the diamond's sums and totals.
TEST(DecisionBound, EstimatesLieWithinTheThresholdOnTheSquaresRings) {
  constexpr auto kSquare = Neighbourhood::Square;
  const Torus tori[] = {
      {5, 1, 6, kSquare}, {7, 3, 6, kSquare}, {12, 5, 6, kSquare}, {50, 24, 4, kSquare}, {129, 64, 1, kSquare}};
  std::mt19937_64 random(31);
  for (const Torus& torus : tori) {
    for (const int exponent : {0, 1, 2, 4, 8}) {
      for (const int dimSize : {1, 2, 3, 4, 10}) {
        ExpectEstimatesWithinThreshold(torus, dimSize, DistancePar::Exponent(exponent), 1e-7, random);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// On networks every agent has rings of its own sizes, the bound those of
// the largest: a lattice with hubs (rewired), random graphs sparse and
// dense, over radii up to the largest distance.
TEST(DecisionBound, EstimatesLieWithinTheThresholdOnNetworks) {
  std::mt19937_64 random(37);
  const std::vector<std::vector<Edge>> networks{scenarios::RewiredLatticeEdges(12, 0.3, 1),
                                                scenarios::RandomEdges(144, 100, 2),
                                                scenarios::RandomEdges(144, 1500, 3)};
  for (const auto& edges : networks) {
    const auto network = scenarios::NetworkOf(144, edges);
    for (const int radius : {1, 2, 4, 0}) {
      const NetworkSpace space(network, 12, radius > 0 ? radius : network->LargestDistance());
      for (const int exponent : {0, 1, 4, 8}) {
        for (const int dimSize : {1, 3, 4, 10}) {
          for (Pattern pattern : kPatterns) {
            auto model = PatternModel(pattern, 12, dimSize, random);
            auto kernel = std::make_unique<NetworkKernel>();
            kernel->Load(*model, space);
            kernel->Use(DistancePar::Exponent(exponent));
            for (int sample = 0; sample < 4; ++sample) {
              const Site site = kernel->Locate(static_cast<std::int32_t>(random() % 144));
              const unsigned own = kernel->Code(site);
              for (const unsigned flipped : MasksFor(dimSize, random)) {
                const auto certificate = kernel->Certify(site, own, flipped);
                ASSERT_TRUE(certificate.has_value());
                const double S0 = kernel->Score(site, own, dimSize);
                const double S1 = kernel->Score(site, own ^ flipped, dimSize - std::popcount(flipped));
                const long double error = certificate->estimate - (static_cast<long double>(S1) - S0);
                ASSERT_LE(error < 0 ? -error : error, certificate->threshold)
                    << "radius " << radius << " exponent " << exponent << " DimSize " << dimSize << " agent "
                    << site.agent << " flips " << flipped;
                ASSERT_LT(certificate->threshold, 1e-9);
              }
              const unsigned changed = static_cast<unsigned>(random()) & ((1u << dimSize) - 1);
              kernel->Change(site, changed);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
