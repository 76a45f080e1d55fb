// SPDX-License-Identifier: MIT
#pragma once
// The runs the engine's tests and benchmarks share: the window's defaults,
// then one choice changed at a time (every other Distance Par item, every
// other DimSize, and values beyond the window's items), the seed they are
// measured with, and small populations built cell by cell.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "dynamics/similarity.h"
#include "model/initial_population.h"
#include "model/model_state.h"
#include "model/settings.h"
#include "model/space.h"

namespace quillmere::scenarios {

struct Scenario {
  std::string_view name;
  Settings settings;
};

// The values the window offers, in the order it lists them: the settings
// the tests sweep over where they check every choice of the window.
inline constexpr std::array<std::int32_t, 4> kWindowRounds{50, 100, 150, 500};
inline constexpr std::array<double, 3> kWindowPMutations{0.1, 0.2, 0.5};
inline constexpr std::array<int, 3> kWindowDimSizes{1, 2, 4};
inline const std::array<InitialDist, 4> kWindowInitialDists{InitialDist::Threshold(0.5), InitialDist::Threshold(0.4),
                                                            InitialDist::PairShares(3, 1, 1, 3),
                                                            InitialDist::PairShares(1, 1, 3, 3)};
inline const std::array<DistancePar, 6> kWindowDistances{DistancePar::Nb(),        DistancePar::Exponent(0),
                                                         DistancePar::Exponent(1), DistancePar::Exponent(2),
                                                         DistancePar::Exponent(3), DistancePar::Exponent(4)};

// The defaults with the window's distance choice `distance` and DimSize choice `dimSize` (indices of the lists above).
inline Settings With(int distance, int dimSize) {
  Settings s;
  s.distancePar = kWindowDistances[static_cast<std::size_t>(distance)];
  s.dimSize = kWindowDimSizes[static_cast<std::size_t>(dimSize)];
  return s;
}

// A value beyond the window's items: a DimSize or a distance exponent.
inline Settings WithDimSize(int dimSize) {
  Settings s;
  s.dimSize = dimSize;
  return s;
}
inline Settings WithExponent(int exponent) {
  Settings s;
  s.distancePar = DistancePar::Exponent(exponent);
  return s;
}

inline const std::array<Scenario, 11> kScenarios{{
    {"defaults", Settings{}},
    {"distance_nb", With(0, 1)},
    {"distance_0", With(1, 1)},
    {"distance_1", With(2, 1)},
    {"distance_2", With(3, 1)},
    {"distance_3", With(4, 1)},
    {"dimsize_1", With(5, 0)},
    {"dimsize_4", With(5, 2)},
    {"dimsize_3", WithDimSize(3)},
    {"dimsize_8", WithDimSize(8)},
    {"distance_8", WithExponent(8)},
}};

// The window's radius: every agent within distance 24 on its 50 x 50 torus.
inline constexpr int kWindowRadius = LargestRadius(kGridSize);

// The score of the agent at (X, Y) of the model's torus, over rings
// 1..radius (0: the largest its side allows), as Similarity forms it.
inline double ScoreAtCell(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                          int radius = 0) {
  const int side = model.World.Side();
  const TorusSpace torus(side, radius > 0 ? radius : LargestRadius(side), Neighbourhood::Diamond);
  return Similarity(model, torus, AgentAtCell(X, Y, side), reference, distance);
}
inline double ScoreAtCell(const Model& model, int X, int Y, const TStrategy& reference, int distanceChoice,
                          int radius = 0) {
  return ScoreAtCell(model, X, Y, reference, kWindowDistances[static_cast<std::size_t>(distanceChoice)], radius);
}

// The seed of the benchmarks' whole runs.
inline constexpr std::uint64_t kSeed = 1;

// A world whose first four traits come from traitsOf(X, Y) (bit 3 = trait 1);
// the other trait bytes are 0.
template <class TraitsOf>
std::unique_ptr<TWorld> MakeWorld(TraitsOf traitsOf) {
  auto world = std::make_unique<TWorld>(kGridSize);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      const unsigned bits = traitsOf(X, Y);
      for (int i = 1; i <= 4; ++i) (*world)(X, Y).Strategy[i] = (bits >> (4 - i)) & 1u;
    }
  }
  return world;
}

// A model whose strategy space is the window's DimSize choice `dimSizeChoice` and whose world is given.
inline std::unique_ptr<Model> ModelWith(const TWorld& world, int dimSizeChoice) {
  auto model = std::make_unique<Model>();
  model->World = world;
  SetUpStrategySpaceOf(*model, kWindowDimSizes[static_cast<std::size_t>(dimSizeChoice)]);
  return model;
}

}  // namespace quillmere::scenarios
