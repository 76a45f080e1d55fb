// SPDX-License-Identifier: MIT
// The long comparison of the engine with the plain reference, run on demand
// (label "long"): ten seeds of three rounds for every combination of the
// choices, and one run to its natural end (at most 50 rounds) for each.

#include <gtest/gtest.h>

#include <iostream>

#include "differential.h"

namespace quillmere {
namespace {

using testing::CombinationAt;
using testing::EngineMatchesReference;
using testing::SettingsFor;

class EngineAgainstReferenceLong : public ::testing::TestWithParam<int> {};

TEST_P(EngineAgainstReferenceLong, TenSeedsOfThreeRoundsForEveryOtherChoice) {
  int runs = 0;
  for (int index = 0; index < testing::kCombinationCount; ++index) {
    const testing::Combination c = CombinationAt(index);
    if (c.distanceParItem != GetParam()) continue;
    for (std::uint64_t k = 0; k < 10; ++k, ++runs) {
      EXPECT_TRUE(EngineMatchesReference(SettingsFor(c, 3), 100000 + 1000 * k + static_cast<std::uint64_t>(index)));
    }
  }
  std::cout << "compared " << runs << " runs\n";
}

TEST_P(EngineAgainstReferenceLong, WholeRunsForEveryOtherChoice) {
  int runs = 0;
  for (int index = 0; index < testing::kCombinationCount; ++index) {
    const testing::Combination c = CombinationAt(index);
    if (c.distanceParItem != GetParam()) continue;
    EXPECT_TRUE(EngineMatchesReference(SettingsFor(c, 50), 900000 + static_cast<std::uint64_t>(index)));
    ++runs;
  }
  std::cout << "compared " << runs << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(DistanceParItems, EngineAgainstReferenceLong, ::testing::Range(0, 6));

}  // namespace
}  // namespace quillmere
