// SPDX-License-Identifier: MIT
#pragma once
// The settings of a sweep as lists, each in the order given; the defaults
// are the window's, one value each (radius 0: the largest each side allows).

#include <cstdint>
#include <vector>

#include "model/settings.h"

namespace quillmere::experiments {

struct SettingsLists {
  std::vector<std::int32_t> maxRounds{Settings{}.maxRounds};
  std::vector<double> pMutations{Settings{}.pMutation};
  std::vector<int> dimSizes{Settings{}.dimSize};
  std::vector<InitialDist> initialDists{Settings{}.initialDist};
  std::vector<DistancePar> distances{Settings{}.distancePar};
  std::vector<int> sides{kGridSize};
  std::vector<int> radii{0};
  friend bool operator==(const SettingsLists&, const SettingsLists&) = default;
};

}  // namespace quillmere::experiments
