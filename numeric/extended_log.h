// SPDX-License-Identifier: MIT
#pragma once
// The natural logarithm at extended precision, computed in integers so that
// every machine and compiler gets the same bits: the exact value rounded to a
// 64-bit significand, to nearest with ties to even.

#include "numeric/extended.h"

namespace quillmere {

// -ln x, correctly rounded to extended precision; x a double in (0, 1].
Extended NegatedLogarithm(double x);

// The same at a working precision of 32 * fractionLimbs bits (1 to
// kMaxLogarithmPrecision); false when that precision cannot decide the
// rounding. For tests of each precision the function above tries.
inline constexpr int kMaxLogarithmPrecision = 12;
bool NegatedLogarithmAtPrecision(double x, int fractionLimbs, Extended& result);

}  // namespace quillmere
