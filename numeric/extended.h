// SPDX-License-Identifier: MIT
#pragma once
// The score and the entropy form every term in extended precision: a 64-bit
// significand, rounded to nearest with ties to even. An Extended holds such a
// value exactly in integers, so the engine reproduces that arithmetic on any
// machine, whatever its long double is.

#include <cstdint>

namespace quillmere {

inline constexpr std::uint64_t kSignificandTopBit = std::uint64_t{1} << 63;

// Zero, or significand * 2^exponent with bit 63 of the significand set.
struct Extended {
  std::uint64_t significand = 0;
  int exponent = 0;
  friend bool operator==(const Extended&, const Extended&) = default;
};

// The significand `kept` rounded to nearest, ties to even,
// given the first bit dropped below it and whether any bit below that is set.
Extended RoundToNearestEven(std::uint64_t kept, int exponent, bool half, bool sticky);

// A double exactly, as an Extended (x finite, not negative).
Extended ToExtended(double x);

// x rounded to the nearest double, ties to even (no overflow or underflow in
// the ranges the engine uses).
double ToDouble(Extended x);

// numerator / denominator * 2^scale rounded to extended precision; both
// operands below 2^62, the denominator not 0.
Extended ExtendedQuotient(std::uint64_t numerator, std::uint64_t denominator, int scale);

// a / b rounded to extended precision; b a positive normal double.
Extended ExtendedDivide(Extended a, double b);

// a * b rounded to extended precision.
Extended ExtendedProduct(Extended a, Extended b);

}  // namespace quillmere
