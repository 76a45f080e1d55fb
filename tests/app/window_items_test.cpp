// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "app/window_items.h"
#include "app/window_settings.h"

namespace quillmere::app {
namespace {

// The runner's spelling of an item: its caption without the leading blanks (" 2", " 0").
std::string_view Word(std::string_view caption) {
  caption.remove_prefix(std::min(caption.find_first_not_of(' '), caption.size()));
  return caption;
}

// Every item the window offers is the value its caption spells, with the
// same bits, and maps back to its item.
TEST(WindowItems, AreTheValuesTheirCaptionsSpellAndMapBackToThem) {
  for (std::size_t item = 0; item < kDimSizeItems.size(); ++item) {
    int parsed = 0;
    ASSERT_FALSE(ParseDimSize(Word(kDimSizeItems[item]), parsed));
    EXPECT_EQ(parsed, kDimSizeValues[item]);
    EXPECT_EQ(ItemOf(kDimSizeValues, parsed), static_cast<int>(item));
  }
  for (std::size_t item = 0; item < kInitialDistItems.size(); ++item) {
    InitialDist parsed;
    ASSERT_FALSE(ParseInitialDist(kInitialDistItems[item], parsed));
    EXPECT_EQ(parsed, kInitialDistValues[item]);
    EXPECT_EQ(ItemOf(kInitialDistValues, parsed), static_cast<int>(item));
  }
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kInitialDistValues[1].threshold), std::bit_cast<std::uint64_t>(0.4));
  for (std::size_t item = 0; item < kDistanceParItems.size(); ++item) {
    DistancePar parsed;
    ASSERT_FALSE(ParseDistancePar(Word(kDistanceParItems[item]), parsed));
    EXPECT_EQ(parsed, kDistanceParValues[item]);
    EXPECT_EQ(ItemOf(kDistanceParValues, parsed), static_cast<int>(item));
  }
  for (std::size_t item = 0; item < kPMutationItems.size(); ++item) {
    double p = -1.0;
    ASSERT_FALSE(ParsePMutation(kPMutationItems[item], p));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p), std::bit_cast<std::uint64_t>(kPMutationValues[item]));
  }
  EXPECT_EQ(ItemOf(kDimSizeValues, 3), std::nullopt);
  EXPECT_EQ(ItemOf(kInitialDistValues, InitialDist::PairShares(2, 2, 2, 2)), std::nullopt);
  EXPECT_EQ(ItemOf(kDistanceParValues, DistancePar::Exponent(5)), std::nullopt);
}

// The window opens on the settings a run takes by default.
TEST(WindowItems, TheItemsSelectedAtTheStartAreTheDefaultSettings) {
  const Settings defaults;
  EXPECT_EQ(kRoundsValues[kDefaultRoundsItem], defaults.maxRounds);
  EXPECT_EQ(kPMutationValues[kDefaultPMutationItem], defaults.pMutation);
  EXPECT_EQ(kDimSizeValues[kDefaultDimSizeItem], defaults.dimSize);
  EXPECT_EQ(kInitialDistValues[kDefaultInitialDistItem], defaults.initialDist);
  EXPECT_EQ(kDistanceParValues[kDefaultDistanceParItem], defaults.distancePar);
}

}  // namespace
}  // namespace quillmere::app
