// SPDX-License-Identifier: MIT
#pragma once
// Runs the engine and the plain reference on the same seed and settings and
// says where they part: a log line, a trait byte, a score's bits, a census.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere::testing {

// Tests that hold the engine's arithmetic to long double itself need this.
inline constexpr bool kLongDoubleIsExtended = LDBL_MANT_DIG == 64;

::testing::AssertionResult EngineMatchesReference(const Settings& settings, std::uint64_t seed,
                                                  const TWorld* start = nullptr);

// Every combination of the five choices, MaxRounds aside, in a fixed order.
// One of the window's combinations of choices, by the index of each in its list.
struct Combination {
  int distanceParItem;
  int dimSizeItem;
  int initialDistItem;
  int pMutationItem;
};
inline constexpr int kCombinationCount = 6 * 3 * 4 * 3;
Combination CombinationAt(int index);
Settings SettingsFor(const Combination& c, std::int32_t maxRounds);

}  // namespace quillmere::testing
