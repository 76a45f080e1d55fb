// SPDX-License-Identifier: MIT
#pragma once
// The window's five choices: each radio group's items as it lists them, the
// value each stands for, and the item selected when the window opens. Only
// the window knows items; the engine and the runner take values.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/setting_values.h"

namespace quillmere::app {

inline constexpr std::array<std::string_view, 4> kRoundsItems{"50", "100", "150", "500"};
inline constexpr std::array<std::int32_t, 4> kRoundsValues{50, 100, 150, 500};
inline constexpr std::array<std::string_view, 3> kPMutationItems{"0.1", "0.2", "0.5"};
inline constexpr std::array<double, 3> kPMutationValues{0.1, 0.2, 0.5};
inline constexpr std::array<std::string_view, 3> kDimSizeItems{" 1", " 2", " 4"};
inline constexpr std::array<int, 3> kDimSizeValues{1, 2, 4};
inline constexpr std::array<std::string_view, 4> kInitialDistItems{"0.5", "0.4", "3:1:1:3", "1:1:3:3"};
inline const std::array<InitialDist, 4> kInitialDistValues{InitialDist::Threshold(0.5), InitialDist::Threshold(0.4),
                                                           InitialDist::PairShares(3, 1, 1, 3),
                                                           InitialDist::PairShares(1, 1, 3, 3)};
inline constexpr std::array<std::string_view, 6> kDistanceParItems{"nb", " 0", " 1", " 2", " 3", " 4"};
inline const std::array<DistancePar, 6> kDistanceParValues{DistancePar::Nb(),        DistancePar::Exponent(0),
                                                           DistancePar::Exponent(1), DistancePar::Exponent(2),
                                                           DistancePar::Exponent(3), DistancePar::Exponent(4)};

// Items selected when the window opens.
inline constexpr int kDefaultRoundsItem = 0;
inline constexpr int kDefaultPMutationItem = 2;
inline constexpr int kDefaultDimSizeItem = 1;
inline constexpr int kDefaultInitialDistItem = 1;
inline constexpr int kDefaultDistanceParItem = 5;

// The item that stands for a value, where the window offers one.
template <class Values, class Value>
std::optional<int> ItemOf(const Values& values, const Value& value) {
  for (std::size_t item = 0; item < values.size(); ++item) {
    if (values[item] == value) return static_cast<int>(item);
  }
  return std::nullopt;
}

}  // namespace quillmere::app
