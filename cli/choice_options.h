#pragma once
// Command-line spellings of the window's choices, and their checks; for runs
// one value per setting, for sweeps a comma-separated list.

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

// Checks that `value` is one of `names`: empty when it is, else the complaint.
std::string CheckItem(const std::vector<std::string>& names, const std::string& value);

// Accepts a plain decimal whole number from low to high; `what` names the range.
CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what);

// Checks of one value's spelling: empty when valid, else the complaint.
std::string CheckRounds(const std::string& value);
std::string CheckPMutation(const std::string& value);
std::string CheckSize(const std::string& value);    // a side from kMinSide to kMaxSide
std::string CheckRadius(const std::string& value);  // "max" or a whole number from 1

// A radius as spelled: "max" (0 in the settings: the largest the side allows) or its number.
std::string RadiusText(int radius);

// Empty when every radius fits every side (below half of it), else the complaint.
std::string CheckRadiiFitSides(const std::vector<int>& radii, const std::vector<int>& sides);

// A probability as text: the shortest spelling that reads back to the same double.
std::string PMutationText(double pMutation);

// Adds the five settings and the torus's side and radius as options writing into `settings`.
void AddSettingsOptions(CLI::App& command, Settings& settings);

// The five settings, the sides and the radii as lists, each in the order
// given; the defaults are the window's, one value each (radius 0: the largest
// each side allows).
struct SettingsLists {
  std::vector<std::int32_t> maxRounds{kRoundsValues[kDefaultRoundsItem]};
  std::vector<double> pMutations{kPMutationValues[kDefaultPMutationItem]};
  std::vector<int> dimSizeItems{kDefaultDimSizeItem};
  std::vector<int> initialDistItems{kDefaultInitialDistItem};
  std::vector<int> distanceParItems{kDefaultDistanceParItem};
  std::vector<int> sides{kGridSize};
  std::vector<int> radii{0};
  friend bool operator==(const SettingsLists&, const SettingsLists&) = default;
};

// Adds the five settings as options taking comma-separated lists (no empty
// entries, no value twice) writing into `lists`.
void AddSettingsListOptions(CLI::App& command, SettingsLists& lists);

// The lists those options take, read from text: empty when valid, else the complaint.
std::string ReadRoundsList(const std::string& list, std::vector<std::int32_t>& values);
std::string ReadPMutationList(const std::string& list, std::vector<double>& values);
std::string ReadItemList(const std::string& list, const std::vector<std::string>& names, std::vector<int>& items);
std::string ReadSizeList(const std::string& list, std::vector<int>& values);
std::string ReadRadiusList(const std::string& list, std::vector<int>& values);

// Refuses an empty file or folder name (which would mean the current folder, or nothing).
CLI::Validator NonEmptyNameValidator();

}  // namespace quillmere::cli
