// SPDX-License-Identifier: MIT
#include "experiments/settings/settings_lists.h"

#include <algorithm>
#include <unordered_set>

namespace quillmere::experiments {

// Pushes one list per axis in the order of SettingAxes(), the order IndexOf relies on when it
// turns an axis's address into a position in values_.
SettingsLists::SettingsLists() {
  const Settings defaults = DefaultSettings();
  for (const SettingAxis& axis : SettingAxes()) values_.push_back({axis.write(defaults)});
}

// Collects into a local vector and stores it only once the last entry has passed, so a refused
// list leaves the axis's earlier values in place.
std::string SettingsLists::Read(const SettingAxis& axis, std::string_view list) {
  std::vector<std::string> values;
  std::unordered_set<std::string> listed;
  for (std::string_view rest = list;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    // Catches an empty list, a doubled comma and a trailing one: after "3," the rest is empty, and
    // so is the entry taken from it.
    if (entry.empty()) return "'" + std::string(list) + "' has an empty entry";
    Settings read = DefaultSettings();
    if (std::string complaint = axis.read(entry, read); !complaint.empty()) return complaint;
    std::string spelled = axis.write(read);
    // Duplicates are judged by the axis's own spelling, so two ways of writing one value count as
    // the same.
    if (!listed.insert(spelled).second) return "'" + std::string(entry) + "' is listed twice";
    values.push_back(std::move(spelled));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  values_[IndexOf(axis)] = std::move(values);
  return {};
}

bool SettingsLists::AtDefault(const SettingAxis& axis) const {
  return Of(axis) == std::vector<std::string>{axis.write(DefaultSettings())};
}

bool SettingsLists::OneValueEach() const {
  return std::all_of(values_.begin(), values_.end(), [](const auto& values) { return values.size() == 1; });
}

std::uint64_t SettingsLists::Combinations() const {
  std::uint64_t count = 1;
  for (const auto& values : values_) {
    // No list is ever empty, so the product is at least 1.
    if (__builtin_mul_overflow(count, std::uint64_t{values.size()}, &count)) return UINT64_MAX;
  }
  return count;
}

Settings SettingsLists::At(std::uint64_t index) const {
  std::vector<const SettingAxis*> fastestFirst;
  for (const SettingAxis& axis : SettingAxes()) fastestFirst.push_back(&axis);
  std::sort(fastestFirst.begin(), fastestFirst.end(),
            [](const SettingAxis* a, const SettingAxis* b) { return a->sweepDigit < b->sweepDigit; });
  Settings settings = DefaultSettings();
  for (const SettingAxis* axis : fastestFirst) {
    // Peels off one mixed-radix digit per axis: with lists of 2 and 3 values, index 5 takes
    // position 5 % 2 = 1 in the first, then 5 / 2 = 2 takes position 2 in the second.
    const std::vector<std::string>& values = Of(*axis);
    axis->read(values[static_cast<std::size_t>(index % values.size())], settings);
    index /= values.size();
  }
  return settings;
}

std::vector<Settings> SettingsLists::ValuesOf(const SettingAxis& axis) const {
  std::vector<Settings> read;
  for (const std::string& value : Of(axis)) {
    read.push_back(DefaultSettings());
    axis.read(value, read.back());
  }
  return read;
}

namespace {

// The settings that CheckCombination weighs against one another.
constexpr std::string_view kBearingOnOneAnother[] = {"size", "radius", "dimsize"};

}  // namespace

std::optional<SettingError> CheckCombinations(const SettingsLists& lists) {
  std::vector<const SettingAxis*> axes;
  for (const std::string_view name : kBearingOnOneAnother) {
    if (const SettingAxis* axis = FindSettingAxis(name)) axes.push_back(axis);
  }
  std::vector<std::size_t> digit(axes.size(), 0);
  for (;;) {
    // Axes outside the checked ones stay at their first value.
    Settings settings = lists.At(0);
    for (std::size_t a = 0; a < axes.size(); ++a) axes[a]->read(lists.Of(*axes[a])[digit[a]], settings);
    if (auto problem = CheckCombination(settings)) return problem;
    // Steps the digits like an odometer: with lengths 2 and 3, digits (1, 0) become (0, 1). When
    // every digit has wrapped to 0, all combinations have been seen.
    std::size_t a = 0;
    while (a < axes.size() && ++digit[a] == lists.Of(*axes[a]).size()) digit[a++] = 0;
    if (a == axes.size()) return std::nullopt;
  }
}

}  // namespace quillmere::experiments
