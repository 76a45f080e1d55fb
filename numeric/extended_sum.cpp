// SPDX-License-Identifier: MIT
#include "numeric/extended_sum.h"

#include <utility>

namespace quillmere {
namespace {

// A 128-bit number whose high half lines up with the larger operand.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  bool sticky = false;  // bits shifted out below `low`
};

Wide ShiftedRight(std::uint64_t significand, int gap) {
  if (gap == 0) return {significand, 0, false};
  if (gap < 64) return {significand >> gap, significand << (64 - gap), false};
  if (gap == 64) return {0, significand, false};
  if (gap < 128) {
    const int inLow = gap - 64;
    return {0, significand >> inLow, (significand << (64 - inLow)) != 0};
  }
  return {0, 0, true};
}

}  // namespace

Extended ExtendedSum(Extended a, Extended b) {
  if (a.significand == 0) return b;
  if (b.significand == 0) return a;
  if (a.exponent < b.exponent) std::swap(a, b);  // normalised: the larger exponent is the larger value
  const Wide smaller = ShiftedRight(b.significand, a.exponent - b.exponent);
  const std::uint64_t low = smaller.low;
  const std::uint64_t high = a.significand + smaller.high;
  if (high < a.significand) {  // carry out of bit 63: the sum has 65 bits above `low`
    const std::uint64_t kept = kSignificandTopBit | (high >> 1);
    return RoundToNearestEven(kept, a.exponent + 1, (high & 1u) != 0, low != 0 || smaller.sticky);
  }
  return RoundToNearestEven(high, a.exponent, (low & kSignificandTopBit) != 0, (low << 1) != 0 || smaller.sticky);
}

}  // namespace quillmere
