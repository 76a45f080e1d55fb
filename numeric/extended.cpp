// SPDX-License-Identifier: MIT
#include "numeric/extended.h"

#include <bit>
#include <cmath>

namespace quillmere {
namespace {

constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;
constexpr int kExponentBias = 1023;

// The 128-bit product of two 64-bit numbers, as high and low halves.
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
  const std::uint64_t aLow = a & 0xffffffffu;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffffu;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
  low = (middle << 32) | (lowLow & 0xffffffffu);
  high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

}  // namespace

Extended RoundToNearestEven(std::uint64_t kept, int exponent, bool half, bool sticky) {
  if (half && (sticky || (kept & 1u) != 0)) {
    ++kept;
    if (kept == 0) return {kSignificandTopBit, exponent + 1};  // carried out of bit 63
  }
  return {kept, exponent};
}

Extended ToExtended(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0) {  // zero or subnormal
    if (x == 0.0) return {};
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
  }
  const std::uint64_t significand = (bits & kMantissaMask) | (kMantissaMask + 1);
  return {significand << 11, biased - kExponentBias - 52 - 11};
}

double ToDouble(Extended x) {
  if (x.significand == 0) return 0.0;
  // A double keeps the top 53 of the 64 bits.
  Extended rounded = RoundToNearestEven(x.significand >> 11, x.exponent + 11, (x.significand & 0x400u) != 0,
                                        (x.significand & 0x3ffu) != 0);
  if (rounded.significand > (kMantissaMask << 1 | 1)) {  // rounded up to 2^53
    rounded.significand >>= 1;
    ++rounded.exponent;
  }
  const int biased = rounded.exponent + 52 + kExponentBias;
  if (biased <= 0 || biased >= 2047) return std::ldexp(static_cast<double>(rounded.significand), rounded.exponent);
  return std::bit_cast<double>(static_cast<std::uint64_t>(biased) << 52 | (rounded.significand & kMantissaMask));
}

Extended ExtendedQuotient(std::uint64_t numerator, std::uint64_t denominator, int scale) {
  if (numerator == 0) return {};
  // Align so that divisor <= remainder < 2 * divisor: the first quotient bit is 1.
  int shift = std::bit_width(numerator) - std::bit_width(denominator);
  std::uint64_t remainder = shift > 0 ? numerator : numerator << -shift;
  std::uint64_t divisor = shift > 0 ? denominator << shift : denominator;
  if (remainder < divisor) {
    remainder <<= 1;
    --shift;
  }
  std::uint64_t quotient = 0;
  for (int bit = 0; bit < 64; ++bit) {
    quotient <<= 1;
    if (remainder >= divisor) {
      quotient |= 1u;
      remainder -= divisor;
    }
    remainder <<= 1;
  }
  // remainder now holds twice what is left: compare it with the divisor.
  return RoundToNearestEven(quotient, shift - 63 + scale, remainder >= divisor, remainder > divisor);
}

Extended ExtendedDivide(Extended a, double b) {
  if (a.significand == 0) return {};
  // b = divisor * 2^(bExponent - 53) with a 53-bit divisor.
  int bExponent = 0;
  const auto divisor = static_cast<std::uint64_t>(std::ldexp(std::frexp(b, &bExponent), 53));
  // Invariant: a / b = (quotient + remainder / divisor) * 2^exponent, remainder < divisor.
  std::uint64_t quotient = a.significand / divisor;
  std::uint64_t remainder = a.significand % divisor;
  int exponent = a.exponent - bExponent + 53;
  for (; quotient < kSignificandTopBit; --exponent) {
    remainder <<= 1;  // below 2^54: no overflow
    quotient <<= 1;
    if (remainder >= divisor) {
      quotient |= 1u;
      remainder -= divisor;
    }
  }
  remainder <<= 1;
  const bool half = remainder >= divisor;
  if (half) remainder -= divisor;
  return RoundToNearestEven(quotient, exponent, half, remainder != 0);
}

Extended ExtendedProduct(Extended a, Extended b) {
  if (a.significand == 0 || b.significand == 0) return {};
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  MultiplyWide(a.significand, b.significand, high, low);
  int exponent = a.exponent + b.exponent + 64;
  if ((high & kSignificandTopBit) == 0) {  // the product of two normalised significands has bit 126 or 127 on top
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  return RoundToNearestEven(high, exponent, (low & kSignificandTopBit) != 0, (low << 1) != 0);
}

}  // namespace quillmere
