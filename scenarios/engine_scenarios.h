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

inline Settings With(int distanceParItem, int dimSizeItem) {
  Settings s;
  s.distanceParItem = distanceParItem;
  s.dimSizeItem = dimSizeItem;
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
    {"distance_nb", With(0, kDefaultDimSizeItem)},
    {"distance_0", With(1, kDefaultDimSizeItem)},
    {"distance_1", With(2, kDefaultDimSizeItem)},
    {"distance_2", With(3, kDefaultDimSizeItem)},
    {"distance_3", With(4, kDefaultDimSizeItem)},
    {"dimsize_1", With(kDefaultDistanceParItem, 0)},
    {"dimsize_4", With(kDefaultDistanceParItem, 2)},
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
inline double ScoreAtCell(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem,
                          int radius = 0) {
  return ScoreAtCell(model, X, Y, reference, DistanceParOfItem(distanceParItem), radius);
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

// A model whose strategy space is set for dimSizeItem and whose world is given.
inline std::unique_ptr<Model> ModelWith(const TWorld& world, int dimSizeItem) {
  auto model = std::make_unique<Model>();
  model->World = world;
  SetUpStrategySpace(*model, dimSizeItem);
  return model;
}

}  // namespace quillmere::scenarios
