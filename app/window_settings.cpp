// SPDX-License-Identifier: MIT
#include "app/window_settings.h"

#include <cstddef>

#include "app/window_items.h"

namespace quillmere::app {
namespace {

std::size_t Selected(const RadioGroup& group) { return static_cast<std::size_t>(group.ItemIndex()); }

}  // namespace

// A group always has one item selected; at() guards the tables all the same.
Settings ChosenSettings(const SettingGroups& groups) {
  Settings s;
  s.maxRounds = kRoundsValues.at(Selected(groups.rounds));
  s.pMutation = kPMutationValues.at(Selected(groups.pMutation));
  s.dimSize = kDimSizeValues.at(Selected(groups.dimSize));
  s.initialDist = kInitialDistValues.at(Selected(groups.initialDist));
  s.distancePar = kDistanceParValues.at(Selected(groups.distancePar));
  return s;
}

}  // namespace quillmere::app
