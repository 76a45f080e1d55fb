#pragma once
// Command-line spellings of the window's choices, and their checks.

#include <cstdint>
#include <string>
#include <vector>

#include "model/settings.h"

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace quillmere::cli {

// Accepted spellings, in the window's item order, for --dimsize,
// --initial-dist and --distance.
const std::vector<std::string>& DimSizeNames();
const std::vector<std::string>& InitialDistNames();
const std::vector<std::string>& DistanceNames();

// Item index of a spelling from one of the lists above (the name is valid).
int ItemIndex(const std::vector<std::string>& names, const std::string& name);

// Accepts a plain decimal whole number from low to high; `what` names the range.
CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what);

// Adds the five settings as options writing into `settings`.
void AddSettingsOptions(CLI::App& command, Settings& settings);

}  // namespace quillmere::cli
