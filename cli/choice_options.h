// SPDX-License-Identifier: MIT
#pragma once
// The settings as command-line options: for runs one value per setting, for
// sweeps a comma-separated list; their spellings and checks are the
// experiments library's (setting_spellings.h).

#include <cstdint>
#include <string>

#include "experiments/settings/setting_spellings.h"
#include "model/settings.h"

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace quillmere::cli {

// Accepts a plain decimal whole number from low to high; `what` names the range.
CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what);

// Adds the five settings and the torus's side and radius as options writing into `settings`.
void AddSettingsOptions(CLI::App& command, Settings& settings);

// Adds the five settings as options taking comma-separated lists (no empty
// entries, no value twice) writing into `lists`.
void AddSettingsListOptions(CLI::App& command, experiments::SettingsLists& lists);

// Adds --correlation-distance R (1 to 100000; the side caps it) writing into `distance`.
void AddCorrelationDistanceOption(CLI::App& command, int& distance);

// Refuses an empty file or folder name (which would mean the current folder, or nothing).
CLI::Validator NonEmptyNameValidator();

}  // namespace quillmere::cli
