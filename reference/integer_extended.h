// SPDX-License-Identifier: MIT
#pragma once
// An extended-precision number (64-bit significand, every operation rounded
// to nearest with ties to even) made of the engine's integer primitives: the
// reference's arithmetic where long double is not that format.

#include <bit>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_sum.h"

namespace quillmere::reference {

// Not negative.
class IntegerExtended {
 public:
  IntegerExtended() = default;
  IntegerExtended(double x) : value_(ToExtended(x)) {}                    // NOLINT: as long double converts
  IntegerExtended(int n) : value_(ToExtended(static_cast<double>(n))) {}  // NOLINT
  explicit operator double() const { return ToDouble(value_); }
  Extended value() const { return value_; }

  friend IntegerExtended operator+(IntegerExtended a, IntegerExtended b) {
    return From(ExtendedSum(a.value_, b.value_));
  }
  friend IntegerExtended operator*(IntegerExtended a, IntegerExtended b) {
    return From(ExtendedProduct(a.value_, b.value_));
  }
  friend IntegerExtended operator/(IntegerExtended a, IntegerExtended b) {
    if (a.value_.significand == 0) return {};
    return From(Quotient(Normalised(a.value_), Normalised(b.value_)));
  }
  IntegerExtended& operator*=(IntegerExtended b) { return *this = *this * b; }

 private:
  static Extended Normalised(Extended x) {
    const int zeros = std::countl_zero(x.significand);
    return {x.significand << zeros, x.exponent - zeros};
  }

  // Long division of two full 64-bit significands, one quotient bit a step:
  // the remainder may need 65 bits, so its top bit is carried beside it.
  // A quotient of 2/3 times a weight beyond 2^53 needs all 64 bits of both.
  static Extended Quotient(Extended a, Extended b) {
    std::uint64_t remainder = a.significand;
    bool carry = false;
    const auto nextBit = [&] {
      const bool bit = carry || remainder >= b.significand;
      if (bit) remainder -= b.significand;
      carry = (remainder >> 63) != 0;
      remainder <<= 1;
      return bit;
    };
    // Both significands have their top bit set, so the quotient lies in
    // (1/2, 2): its leading one is the bit of weight 1 or of weight 1/2.
    int leading = 0;
    if (!nextBit()) {
      nextBit();
      leading = -1;
    }
    std::uint64_t kept = 1;
    for (int i = 1; i < 64; ++i) kept = kept << 1 | (nextBit() ? 1u : 0u);
    const bool half = nextBit();
    return RoundToNearestEven(kept, leading - 63 + a.exponent - b.exponent, half, carry || remainder != 0);
  }

  static IntegerExtended From(Extended x) {
    IntegerExtended v;
    v.value_ = x;
    return v;
  }
  Extended value_;
};

}  // namespace quillmere::reference
