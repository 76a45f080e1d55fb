// SPDX-License-Identifier: MIT
#pragma once
// How the settings are spelled in commands, plan files and the tables, and
// the checks of those spellings: for runs one value per setting, for sweeps
// a comma-separated list. Every front-end reads settings through these, so
// all accept the same values with the same complaints.

#include <cstdint>
#include <string>
#include <vector>

#include "experiments/settings/settings_lists.h"
#include "model/settings.h"

namespace quillmere::experiments {

// A plain decimal whole number from low to high: empty when it is, else the
// complaint, "'VALUE' is not WHAT".
std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what);

// The value of a spelling that passed CheckWholeNumber: decimal, whatever
// its leading zeros (never octal or hexadecimal).
std::uint64_t WholeNumberOf(const std::string& value);

// The value of a probability that passed CheckPMutation ("-0" is 0).
double PMutationOf(const std::string& value);

// The value of a radius that passed CheckRadius (0 for max).
int RadiusOf(const std::string& value);

// Checks of one value's spelling: empty when valid, else the complaint.
std::string CheckRounds(const std::string& value);
std::string CheckPMutation(const std::string& value);
std::string CheckSize(const std::string& value);         // a side from kMinSide to kMaxSide
std::string CheckRadius(const std::string& value);       // "max" or a whole number from 1
std::string CheckDimSize(const std::string& value);      // 1 to 10
std::string CheckInitialDist(const std::string& value);  // a threshold or pair shares in eighths
std::string CheckDistance(const std::string& value);     // "nb" or a whole exponent 0 to 8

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
std::string ReadDimSizeList(const std::string& list, std::vector<int>& values);
std::string ReadInitialDistList(const std::string& list, std::vector<InitialDist>& values);
std::string ReadDistanceList(const std::string& list, std::vector<DistancePar>& values);
std::string ReadSizeList(const std::string& list, std::vector<int>& values);
std::string ReadRadiusList(const std::string& list, std::vector<int>& values);

}  // namespace quillmere::experiments
