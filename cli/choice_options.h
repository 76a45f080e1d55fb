// SPDX-License-Identifier: MIT
#pragma once
// The settings as command-line options, one per setting axis
// (model/setting_axes.h): for runs one value per setting, for sweeps a
// comma-separated list; their spellings, checks and help are the axes'.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "experiments/settings/setting_spellings.h"
#include "experiments/settings/settings_lists.h"
#include "model/settings.h"

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace quillmere::cli {

// The number an option fills: T itself, or the T of std::optional<T>.
template <class T>
struct WholeNumberType {
  using type = T;
};
template <class T>
struct WholeNumberType<std::optional<T>> {
  using type = T;
};

// Adds an option whose value passes `check` (empty, else the complaint) and
// is then handed to `set`: every value is read by the settings' own
// spellings, never by the option library's conversions (which read a
// leading 0 as octal).
CLI::Option* AddCheckedOption(CLI::App& command, const std::string& flag,
                              std::function<std::string(const std::string&)> check,
                              std::function<void(const std::string&)> set, const std::string& description);

// Adds an option taking a decimal whole number from low to high (`what`
// names the range) into `target`, a whole number or an optional one.
template <class T>
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& flag, T& target, std::uint64_t low,
                                  std::uint64_t high, const std::string& what, const std::string& description) {
  return AddCheckedOption(
             command, flag,
             [low, high, what](const std::string& value) {
               return experiments::CheckWholeNumber(value, low, high, what);
             },
             [&target](const std::string& value) {
               target = static_cast<typename WholeNumberType<T>::type>(experiments::WholeNumberOf(value));
             },
             description)
      ->type_name("N");
}

// Adds the five settings and the torus's side and radius as options writing into `settings`.
void AddSettingsOptions(CLI::App& command, Settings& settings);

// Adds the five settings as options taking comma-separated lists (no empty
// entries, no value twice) writing into `lists`.
void AddSettingsListOptions(CLI::App& command, experiments::SettingsLists& lists);

// Adds --correlation-distance R (1 to 100000; the side caps it) writing into `distance`.
void AddCorrelationDistanceOption(CLI::App& command, int& distance);

// Refuses an empty file or folder name (which would mean the current folder, or nothing).
CLI::Validator NonEmptyNameValidator();

// "-" is standard output (or input) for every file option that can take it;
// an option that cannot refuses it with this, `why` saying why not and what to give.
CLI::Validator NoStandardStreamValidator(const std::string& why);

}  // namespace quillmere::cli
