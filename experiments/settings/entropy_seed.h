// SPDX-License-Identifier: MIT
#pragma once
// The seed of a run or sweep given none: 64 bits from the system's entropy
// (getrandom), so that runs started at the same moment (an array of cluster
// tasks, a loop of background jobs) or at the same time on another day never
// share one, as seeds from the clock would. The window keeps its clock.

#include <cstdint>

namespace quillmere::experiments {

std::uint64_t EntropySeed();

}  // namespace quillmere::experiments
