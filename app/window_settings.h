// SPDX-License-Identifier: MIT
#pragma once
// The five run settings as the window's radio groups stand: read into a value
// at the moment of use (when Start is pressed and at every seeding), so a
// choice changed between runs takes effect where it should.

#include "app/radio_group.h"
#include "model/settings.h"

namespace quillmere::app {

struct SettingGroups {
  const RadioGroup& rounds;
  const RadioGroup& pMutation;
  const RadioGroup& dimSize;
  const RadioGroup& initialDist;
  const RadioGroup& distancePar;
};

// The selected items' settings, on the window's 50 x 50 torus.
Settings ChosenSettings(const SettingGroups& groups);

}  // namespace quillmere::app
