// SPDX-License-Identifier: MIT
#pragma once
// The settings of a sweep as lists: for every setting axis (model/setting_axes.h)
// the values given, in the order given, each as the axis spells it; one value
// each by default, DefaultSettings()'s. A sweep makes every combination.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/setting_axes.h"
#include "model/settings.h"

namespace quillmere::experiments {

class SettingsLists {
 public:
  SettingsLists();

  // The values of one setting, as its axis spells them.
  const std::vector<std::string>& Of(const SettingAxis& axis) const { return values_[IndexOf(axis)]; }
  const std::vector<std::string>& Of(std::string_view name) const { return Of(*FindSettingAxis(name)); }

  // Reads a comma-separated list of the axis's values (no empty entries, no
  // value twice): empty when it is one, and the lists then hold it; else the
  // complaint, without the setting's name.
  std::string Read(const SettingAxis& axis, std::string_view list);
  std::string Read(std::string_view name, std::string_view list) { return Read(*FindSettingAxis(name), list); }

  // Whether the axis holds its default alone.
  bool AtDefault(const SettingAxis& axis) const;
  // Whether every axis holds one value.
  bool OneValueEach() const;

  // The number of combinations; UINT64_MAX when it does not fit in 64 bits.
  std::uint64_t Combinations() const;
  // Combination `index` (below Combinations()): the digit of each axis taken
  // off the index in the order of the axes' sweep digits, 0 the fastest.
  // The radius is as given (kDefaultRadius resolved later, on the side).
  Settings At(std::uint64_t index) const;

  // Every value of the axis, read into the defaults: for what the values say
  // beyond their spelling (the DimSizes of a sweep, its sides).
  std::vector<Settings> ValuesOf(const SettingAxis& axis) const;

  friend bool operator==(const SettingsLists&, const SettingsLists&) = default;

 private:
  static std::size_t IndexOf(const SettingAxis& axis) { return static_cast<std::size_t>(&axis - SettingAxes().data()); }
  std::vector<std::vector<std::string>> values_;  // by axis, in the registry's order
};

// Why some combination of the lists cannot be a run (a radius that does not
// fit a side), as CheckCombination says it; none when each can. Only the
// settings that bear on one another are combined.
std::optional<SettingError> CheckCombinations(const SettingsLists& lists);

// The settings of a single run: every list's first value.
inline Settings FirstSettings(const SettingsLists& lists) { return lists.At(0); }

}  // namespace quillmere::experiments
