// SPDX-License-Identifier: MIT
#pragma once
// Conversions between Extended and long double, for tests that hold the
// engine's integer arithmetic to the machine's extended precision.

#include <cmath>
#include <cstdint>

#include "numeric/extended.h"

namespace quillmere::testing {

inline long double ToLongDouble(Extended x) { return std::ldexp(static_cast<long double>(x.significand), x.exponent); }

// x not negative, with a 64-bit significand.
inline Extended FromLongDouble(long double x) {
  if (x == 0.0L) return {};
  int exponent = 0;
  const long double fraction = std::frexp(x, &exponent);
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

}  // namespace quillmere::testing
