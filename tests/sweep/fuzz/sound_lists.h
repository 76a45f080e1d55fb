// SPDX-License-Identifier: MIT
#pragma once
// What every reader of settings lists must hand on, whatever its input: each
// list non-empty, no value twice, every value one the runs can be made with.
// Radii are checked against the sides apart: a command line's sides may come
// later, from its --world file.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "experiments/settings/setting_spellings.h"
#include "experiments/settings/settings_lists.h"

namespace quillmere::fuzz {

template <class T, class InRange>
bool SoundList(const std::vector<T>& values, InRange inRange) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!inRange(values[i]) || std::find(values.begin(), values.begin() + i, values[i]) != values.begin() + i) {
      return false;
    }
  }
  return !values.empty();
}

inline bool SoundRounds(std::int32_t r) { return r >= 1; }
inline bool SoundPMutation(double p) { return p >= 0.0 && p <= 1.0; }
inline bool SoundDimSize(int dimSize) { return !CheckDimSize(dimSize); }
inline bool SoundInitialDist(const InitialDist& dist) { return !CheckInitialDist(dist); }
inline bool SoundDistance(const DistancePar& distance) { return !CheckDistancePar(distance); }
inline bool SoundSide(int side) { return side >= kMinSide && side <= kMaxSide; }
inline bool SoundRadius(int radius) { return radius >= 0 && radius <= LargestRadius(kMaxSide); }

inline bool SoundLists(const experiments::SettingsLists& l) {
  return SoundList(l.maxRounds, SoundRounds) && SoundList(l.pMutations, SoundPMutation) &&
         SoundList(l.dimSizes, SoundDimSize) && SoundList(l.initialDists, SoundInitialDist) &&
         SoundList(l.distances, SoundDistance) && SoundList(l.sides, SoundSide) && SoundList(l.radii, SoundRadius);
}

inline bool RadiiFitSides(const experiments::SettingsLists& l) {
  for (const int radius : l.radii) {
    for (const int side : l.sides) {
      if (radius > LargestRadius(side)) return false;
    }
  }
  return true;
}

}  // namespace quillmere::fuzz
