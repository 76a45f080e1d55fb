// SPDX-License-Identifier: MIT
#pragma once
// A fixed-size array indexed from Lo to Hi inclusive, so that code can keep the
// model's natural 1-based numbering (strategies 1..16, traits 1..10, rounds of
// history 1..5) without off-by-one translations at every use.

#include <array>
#include <cassert>
#include <cstddef>

namespace quillmere {

template <class T, int Lo, int Hi>
struct OneBased {
  static_assert(Hi >= Lo);
  static constexpr int kLow = Lo;
  static constexpr int kHigh = Hi;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

  std::array<T, kSize> items{};

  constexpr T& operator[](int i) {
    assert(i >= Lo && i <= Hi);
    return items[static_cast<std::size_t>(i - Lo)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= Lo && i <= Hi);
    return items[static_cast<std::size_t>(i - Lo)];
  }
  constexpr void Fill(const T& value) { items.fill(value); }
  friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace quillmere
