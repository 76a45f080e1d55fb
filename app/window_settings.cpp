#include "app/window_settings.h"

#include <cstddef>

namespace quillmere::app {
namespace {

std::size_t Selected(const RadioGroup& group) { return static_cast<std::size_t>(group.ItemIndex()); }

}  // namespace

// A group always has one item selected; at() guards the tables all the same.
Settings ChosenSettings(const SettingGroups& groups) {
  Settings s;
  s.maxRounds = kRoundsValues.at(Selected(groups.rounds));
  s.pMutation = kPMutationValues.at(Selected(groups.pMutation));
  s.dimSizeItem = groups.dimSize.ItemIndex();
  s.initialDistItem = groups.initialDist.ItemIndex();
  s.distanceParItem = groups.distancePar.ItemIndex();
  return s;
}

}  // namespace quillmere::app
