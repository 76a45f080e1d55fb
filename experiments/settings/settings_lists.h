// SPDX-License-Identifier: MIT
#pragma once
// The settings of a sweep as lists, each in the order given; the defaults
// are the window's, one value each, the radius kDefaultRadius.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/settings.h"

namespace quillmere::experiments {

// The radius of runs and sweeps that give none: the window's reach, 24, or
// the largest a smaller side allows, so that the interaction range stays
// that of the window as the torus grows (and a large world stays cheap). It
// is resolved on each run's side before the engine sees it; 0 stands for
// `max`, the largest the side allows.
inline constexpr int kDefaultRadius = -1;

// The radius a run on `side` has for `radius` as given.
inline int RadiusOnSide(int radius, int side) {
  return radius == kDefaultRadius ? std::min(LargestRadius(kGridSize), LargestRadius(side)) : radius;
}

// The window's settings, the radius the default one.
inline Settings DefaultSettings() {
  Settings settings;
  settings.radius = kDefaultRadius;
  return settings;
}

struct SettingsLists {
  std::vector<std::int32_t> maxRounds{Settings{}.maxRounds};
  std::vector<double> pMutations{Settings{}.pMutation};
  std::vector<int> dimSizes{Settings{}.dimSize};
  std::vector<InitialDist> initialDists{Settings{}.initialDist};
  std::vector<DistancePar> distances{Settings{}.distancePar};
  std::vector<int> sides{kGridSize};
  std::vector<int> radii{kDefaultRadius};
  friend bool operator==(const SettingsLists&, const SettingsLists&) = default;
};

}  // namespace quillmere::experiments
