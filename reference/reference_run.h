// SPDX-License-Identifier: MIT
#pragma once
// A whole run written out plainly, step by step, without display: the
// yardstick the engine's Run is compared with, log line by log line and
// world by world.

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere::reference {

struct RunOutcome {
  std::vector<std::string> log;
  std::int32_t rounds = 0;
};

// Seeds from `seed` (or takes `start`, re-seeding all the same), runs until a
// stop rule holds and returns the log.
RunOutcome ExecuteRun(Model& model, const Settings& settings, std::uint64_t seed, const TWorld* start = nullptr);

}  // namespace quillmere::reference
