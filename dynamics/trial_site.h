// SPDX-License-Identifier: MIT
#pragma once
// What a trial's kernel works on: an agent, located once per trial, and how
// the run's trials were decided.

#include <cstdint>

namespace quillmere {

struct Site {
  std::int32_t agent;  // index from 0
  std::int64_t place;  // where the kernel keeps the agent's code
};

// How a run's trials were decided: all of them (those with flips), and
// those that needed the exact sums.
struct DecisionCounts {
  std::int64_t trials = 0;
  std::int64_t exact = 0;
};

}  // namespace quillmere
