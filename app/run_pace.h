// SPDX-License-Identifier: MIT
#pragma once
// How fast a run unfolds in the window. The engine finishes a default run in
// a few hundredths of a second, far too fast to follow, so the window paces
// what it shows; the run itself is the same at every pace.

#include <array>
#include <chrono>
#include <string_view>

namespace quillmere::app {

enum class RunPace {
  Classic,  // each round over about a quarter of a second, trials shown frame after frame
  Quick,    // every round gets a frame of its own
  Instant,  // as fast as the engine goes; only what a frame can catch is shown
};

inline constexpr RunPace kDefaultPace = RunPace::Classic;
inline constexpr std::chrono::milliseconds kClassicRoundTime{250};

struct PaceName {
  RunPace pace;
  std::string_view key;    // as remembered in the settings
  std::string_view label;  // as the pace menu offers it
};

inline constexpr std::array<PaceName, 3> kPaceNames{{
    {RunPace::Classic, "classic", "Classic pace: about 4 rounds a second"},
    {RunPace::Quick, "quick", "Quick pace: one frame a round"},
    {RunPace::Instant, "instant", "Instant: the result at once"},
}};

const PaceName& NameOf(RunPace pace);

// The pace chosen in an earlier session, or the default when there is none
// or it is not one we know.
RunPace RememberedPace();
void RememberPace(RunPace pace);

}  // namespace quillmere::app
