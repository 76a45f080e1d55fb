// SPDX-License-Identifier: MIT
#pragma once
// What every reader of settings lists must hand on, whatever its input: each
// list non-empty, no value twice, every value one the runs can be made with
// and spelled as its axis spells it. Radii are checked against the sides
// apart: a command line's sides may come later, from its --world file.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "experiments/settings/settings_lists.h"
#include "model/setting_axes.h"

namespace quillmere::fuzz {

// Every setting within what a run can be made with.
inline bool SoundSettings(const Settings& s) {
  return s.maxRounds >= 1 && s.pMutation >= 0.0 && s.pMutation <= 1.0 && !CheckDimSize(s.dimSize) &&
         !CheckInitialDist(s.initialDist) && !CheckDistancePar(s.distancePar) && s.side >= kMinSide &&
         s.side <= kMaxSide && s.radius >= kDefaultRadius && s.radius <= LargestRadius(kMaxSide);
}

// One axis's values: at least one, none twice, each read back as itself into sound settings.
inline bool SoundValues(const SettingAxis& axis, const std::vector<std::string>& values) {
  std::unordered_set<std::string> seen;
  for (const std::string& value : values) {
    Settings read = DefaultSettings();
    if (!axis.read(value, read).empty() || axis.write(read) != value || !SoundSettings(read)) return false;
    if (!seen.insert(value).second) return false;
  }
  return !values.empty();
}

inline bool SoundLists(const experiments::SettingsLists& lists) {
  for (const SettingAxis& axis : SettingAxes()) {
    if (!SoundValues(axis, lists.Of(axis))) return false;
  }
  return true;
}

inline bool RadiiFitSides(const experiments::SettingsLists& lists) { return !experiments::CheckCombinations(lists); }

}  // namespace quillmere::fuzz
