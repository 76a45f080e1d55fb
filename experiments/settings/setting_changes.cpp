// SPDX-License-Identifier: MIT
#include "experiments/settings/setting_changes.h"

#include <cstdint>
#include <limits>

#include "model/setting_axes.h"

namespace quillmere::experiments {

// Parses into locals and assigns `change` only at the end, so a complaint leaves the caller's
// value as it was.
std::string ReadChange(std::string_view text, ScheduledChange& change) {
  const std::size_t colon = text.find(':');
  // The search for '=' starts at the colon, so `equals` lies after `colon` and the name's length
  // below cannot wrap: "5:distance=3" has them at 1 and 10, a name of 8 characters.
  const std::size_t equals = text.find('=', colon == std::string_view::npos ? 0 : colon);
  if (colon == std::string_view::npos || equals == std::string_view::npos) {
    return "'" + std::string(text) + "' is not ROUND:SETTING=VALUE";
  }
  std::int64_t round = 0;
  // The upper bound is what lets the cast to int32_t below keep the round's value.
  if (std::string complaint =
          ReadWholeNumber(text.substr(0, colon), 0, std::numeric_limits<std::int32_t>::max(), "a round from 0", round);
      !complaint.empty()) {
    return complaint;
  }
  const std::string_view name = text.substr(colon + 1, equals - colon - 1);
  const SettingAxis* axis = FindSettingAxis(name);
  if (axis == nullptr || !axis->changesBetweenRounds) {
    return "'" + std::string(name) + "' is not a setting that may change between rounds (" + ChangeableSettings() + ")";
  }
  // A scratch point: the axis checks the value by reading it in, then writes it back in its own
  // spelling for `change`.
  Settings changed = DefaultSettings();
  if (std::string complaint = axis->read(text.substr(equals + 1), changed); !complaint.empty()) {
    return std::string(axis->name) + ": " + complaint;
  }
  change = {static_cast<std::int32_t>(round), std::string(axis->name), axis->write(changed)};
  return {};
}

std::string ChangeText(const ScheduledChange& change) {
  return std::to_string(change.afterRound) + ":" + change.setting + "=" + change.value;
}

std::string ChangeableSettings() {
  std::string names;
  for (const SettingAxis& axis : SettingAxes()) {
    if (axis.changesBetweenRounds) names += (names.empty() ? "" : ", ") + std::string(axis.name);
  }
  return names;
}

}  // namespace quillmere::experiments
