// SPDX-License-Identifier: MIT
#pragma once
// A run's exact state between two rounds: everything a run needs to go on as
// if it had never stopped. The population is kept as strategy codes alone:
// trait bytes above DimSize and the agents' scores are never read before a
// trial writes them, so a run restored from the codes plays on bit for bit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere {

// A setting changed between rounds: after round `afterRound`, `setting` (an
// axis's name, model/setting_axes.h) took `value` (as its axis spells it).
struct ScheduledChange {
  std::int32_t afterRound = 0;
  std::string setting;
  std::string value;
  friend bool operator==(const ScheduledChange&, const ScheduledChange&) = default;
};

struct RunCheckpoint {
  Settings settings;       // maxRounds: the run's limit; radius resolved (never 0)
  std::uint64_t seed = 0;  // the seed the run began with
  std::int32_t round = 0;  // the last whole round
  double entropy = 0.0;    // of the population, as the round's log line gave it
  Pcg32::State random{};
  OneBased<std::int32_t, 1, 5> improveHistory{};
  std::vector<std::int32_t> freq;      // the round's census, strategies 1..2^DimSize
  std::vector<std::int32_t> prevFreq;  // the census before it
  std::vector<std::uint16_t> codes;    // strategy number - 1, by agent (rows from the top, each from the left)
  // Every change of the run between rounds, made (the settings hold them) or
  // to come, in the order of their rounds.
  std::vector<ScheduledChange> changes;
  friend bool operator==(const RunCheckpoint&, const RunCheckpoint&) = default;
};

// Takes the model as a whole round left it.
RunCheckpoint CaptureCheckpoint(const Model& model, const Settings& settings, std::uint64_t seed, std::int32_t round,
                                double entropy);

// Puts the checkpoint's population, strategy space, history, censuses and
// generator into the model. Entries of PrevFreq above the strategy count are
// left as they were, as a round leaves them.
void RestoreCheckpoint(const RunCheckpoint& checkpoint, Model& model);

// The settings as a checkpoint file spells them, key and value, in its order.
std::vector<std::pair<std::string, std::string>> SettingSpellings(const Settings& settings);

// The checkpoint's settings with the run's limit (counted from round 1) replaced when given.
Settings ContinuationSettings(const RunCheckpoint& checkpoint, std::optional<std::int32_t> maxRounds = std::nullopt);

// Why a run with these settings would not be the checkpoint's run going on
// (a setting other than the checkpoint's, or a limit below its round); none when it would.
std::optional<std::string> ContinuationProblem(const RunCheckpoint& checkpoint, const Settings& settings);

}  // namespace quillmere
