// SPDX-License-Identifier: MIT
#pragma once
// Every setting of a run, declared once. A record says the setting's name
// (the runner's option, the key of plans, points files and checkpoints, the
// tables' column, Python's keyword), how it is read from text and written
// back, with the one-line refusal of a value it does not allow, its default
// (Settings{}'s), whether it may change between rounds, and its place in a
// sweep's numbering. The front-ends derive their options, plans, columns and
// keywords from these records. A new setting is one record here, its field
// in Settings and its effect on the model.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/settings.h"

namespace quillmere {

// How the tables hold a setting's values.
enum class AxisKind { kWhole, kReal, kText };

// Where a setting shows whose runs all have its default: the designed ones
// everywhere; the torus's side and radius in the runs table but not in
// plans (which before them had no lines of theirs); the others nowhere, so
// that tables and plans of runs without them stay as they were.
enum class AxisShown { kAlways, kInRunsTable, kWhereUsed };

struct SettingAxis {
  std::string_view name;           // "initial-dist": --initial-dist, the key of plans and points files
  std::string_view column;         // "initial_dist": the tables' column and Python's keyword
  std::string_view checkpointKey;  // the checkpoint's name for it ("max-rounds", "side" for rounds and size)
  std::string_view metavar;        // "T|A:B:C:D", for the options' help
  std::string_view help;           // what it is and what it takes, for the options' help
  std::string_view windowValues;   // the window's items as values ("0.5|0.4|3:1:1:3|1:1:3:3"), or empty
  AxisKind kind;
  bool changesBetweenRounds;
  AxisShown shown;
  int sweepDigit;           // its digit in a sweep's run numbering: 0 varies fastest (after the replicate)
  std::size_t longestText;  // for text: the longest spelling beside any decimal (the tables' line bound)
  // Reads `text` into this setting of `settings`: empty when it is a value
  // the setting allows (and `settings` then holds it), else the complaint
  // without the setting's name ("'11' is not a whole number of traits from 1 to 10").
  std::string (*read)(std::string_view text, Settings& settings);
  // This setting of `settings` as the shortest text `read` takes back to the same value.
  std::string (*write)(const Settings& settings);
};

// In the order of the runs table's settings columns.
std::span<const SettingAxis> SettingAxes();

// The axis of that name or column; null for none.
const SettingAxis* FindSettingAxis(std::string_view nameOrColumn);

// Why these settings, each valid alone, cannot be one run's (a radius that
// does not fit the side); none when they can.
std::optional<SettingError> CheckCombination(const Settings& settings);

// Whether two settings agree in this axis.
inline bool SameSetting(const SettingAxis& axis, const Settings& a, const Settings& b) {
  return axis.write(a) == axis.write(b);
}

// A plain decimal whole number from low to high (a zero fraction allowed:
// "4.0"), never read as octal: empty when it is, else the complaint "'VALUE' is not WHAT".
std::string ReadWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::string_view what,
                            std::int64_t& value);

}  // namespace quillmere
