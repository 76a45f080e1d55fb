// SPDX-License-Identifier: MIT
#pragma once
// A change of a setting between rounds as the runner spells it
// (`--change ROUND:SETTING=VALUE`): after round ROUND (0: before the first),
// SETTING, one that may change between rounds, takes VALUE.

#include <string>
#include <string_view>

#include "model/run_checkpoint.h"

namespace quillmere::experiments {

// Reads "R:SETTING=VALUE" into `change`, the value spelled as its axis spells
// it: empty when it is one, else the complaint.
std::string ReadChange(std::string_view text, ScheduledChange& change);

// The change as ReadChange reads it.
std::string ChangeText(const ScheduledChange& change);

// The settings that may change between rounds, by name: "pmutation, distance".
std::string ChangeableSettings();

}  // namespace quillmere::experiments
