// SPDX-License-Identifier: MIT
#pragma once
// Whole numbers as options and plans spell them beside the settings (seeds,
// replicates, thread counts): plain decimal, never octal. The settings
// themselves are spelled by their axes (model/setting_axes.h).

#include <cstdint>
#include <string>

namespace quillmere::experiments {

// A plain decimal whole number from low to high: empty when it is, else the
// complaint, "'VALUE' is not WHAT".
std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what);

// The value of a spelling that passed CheckWholeNumber: decimal, whatever
// its leading zeros (never octal or hexadecimal).
std::uint64_t WholeNumberOf(const std::string& value);

}  // namespace quillmere::experiments
