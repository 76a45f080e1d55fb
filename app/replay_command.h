// SPDX-License-Identifier: MIT
#pragma once
// The headless runner's command that repeats a window run: the five settings
// as the runner spells them and the seed the run drew from. The runner's
// world is the window's (side 50, radius 24) unless told otherwise, so no
// more is needed to repeat the run trial by trial.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/settings.h"

namespace quillmere::app {

struct RunRecord {
  Settings settings;
  std::uint64_t seed = 0;
};

// `word` as one word of a POSIX shell command: as it is when it holds only
// characters no shell treats specially, else in single quotes.
std::string ShellQuoted(std::string_view word);

// "quillmere-cli run --rounds 50 --pmutation 0.5 --dimsize 2 ... --seed N".
std::string ReplayCommand(const RunRecord& run);

}  // namespace quillmere::app
