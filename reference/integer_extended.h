#pragma once
// An extended-precision number (64-bit significand, every operation rounded
// to nearest with ties to even) made of the engine's integer primitives: the
// reference's arithmetic where long double is not that format.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_sum.h"

namespace quillmere::reference {

// Not negative. Division takes the operands the score divides: significands
// of at most 62 bits once their trailing zeros are dropped.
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
    const int aZeros = std::countr_zero(a.value_.significand);
    const int bZeros = std::countr_zero(b.value_.significand);
    const std::uint64_t numerator = a.value_.significand >> aZeros;
    const std::uint64_t denominator = b.value_.significand >> bZeros;
    assert(numerator < (std::uint64_t{1} << 62) && denominator < (std::uint64_t{1} << 62));
    return From(ExtendedQuotient(numerator, denominator, a.value_.exponent + aZeros - b.value_.exponent - bZeros));
  }
  IntegerExtended& operator*=(IntegerExtended b) { return *this = *this * b; }

 private:
  static IntegerExtended From(Extended x) {
    IntegerExtended v;
    v.value_ = x;
    return v;
  }
  Extended value_;
};

}  // namespace quillmere::reference
