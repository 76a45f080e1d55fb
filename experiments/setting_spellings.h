#pragma once
// How the settings are spelled in commands, plan files and the tables, and
// the checks of those spellings: for runs one value per setting, for sweeps
// a comma-separated list. Every front-end reads settings through these, so
// all accept the same values with the same complaints.

#include <cstdint>
#include <string>
#include <vector>

#include "experiments/settings_lists.h"
#include "model/settings.h"

namespace quillmere::experiments {

// Accepted spellings, in the window's item order, for --dimsize,
// --initial-dist and --distance.
const std::vector<std::string>& DimSizeNames();
const std::vector<std::string>& InitialDistNames();
const std::vector<std::string>& DistanceNames();

// The names joined by `separator`: "nb|0|1|2|3|4".
std::string JoinNames(const std::vector<std::string>& names, const std::string& separator = "|");

// Item index of a spelling from one of the lists above (the name is valid).
int ItemIndex(const std::vector<std::string>& names, const std::string& name);

// Checks that `value` is one of `names`: empty when it is, else the complaint.
std::string CheckItem(const std::vector<std::string>& names, const std::string& value);

// A plain decimal whole number from low to high: empty when it is, else the
// complaint, "'VALUE' is not WHAT".
std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what);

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

// The lists the sweep options take, read from text (no empty entries, no
// value twice): empty when valid, else the complaint.
std::string ReadRoundsList(const std::string& list, std::vector<std::int32_t>& values);
std::string ReadPMutationList(const std::string& list, std::vector<double>& values);
std::string ReadItemList(const std::string& list, const std::vector<std::string>& names, std::vector<int>& items);
std::string ReadSizeList(const std::string& list, std::vector<int>& values);
std::string ReadRadiusList(const std::string& list, std::vector<int>& values);

}  // namespace quillmere::experiments
