// SPDX-License-Identifier: MIT
#include "numeric/extended_log.h"

#include <array>
#include <bit>
#include <cstdint>

namespace quillmere {
namespace {

// An unsigned fixed-point number: limb[i] weighs 2^(32 * (i - fractionLimbs)),
// so the top limb in use is the integer part. The logarithm is formed at a
// working precision, then at a finer one in the rare case where the first
// cannot decide the rounding (ln of a double other than 1 is irrational, so
// it never lies exactly halfway).
constexpr int kPrecisions[] = {3, 5, 12};  // fraction limbs: 96, 160, then 384 bits
constexpr int kMaxFractionLimbs = kMaxLogarithmPrecision;
constexpr int kMaxLimbs = kMaxFractionLimbs + 1;
// A bound on the error of the result in units of its last fraction bit: a
// few per series term, and at most 2 per multiple of ln 2 (|k| <= 1075).
constexpr int kErrorBits = 13;

struct Fixed {
  std::array<std::uint32_t, kMaxLimbs> limb{};
};

constexpr void Add(Fixed& a, const Fixed& b, int n) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a.limb[i]} + b.limb[i] + carry;
    a.limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
}

// a - b, a not below b.
constexpr void Subtract(Fixed& a, const Fixed& b, int n) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a.limb[i]} - b.limb[i] - borrow;
    a.limb[i] = static_cast<std::uint32_t>(t);
    borrow = (t >> 63) & 1u;
  }
}

constexpr Fixed DividedBy(Fixed a, std::uint32_t divisor, int n) {
  std::uint64_t remainder = 0;
  for (int i = n - 1; i >= 0; --i) {
    const std::uint64_t t = remainder << 32 | a.limb[i];
    a.limb[i] = static_cast<std::uint32_t>(t / divisor);
    remainder = t % divisor;
  }
  return a;
}

constexpr Fixed Times(const Fixed& a, std::uint32_t factor, int n) {
  Fixed r;
  std::uint64_t carry = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a.limb[i]} * factor + carry;
    r.limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  return r;
}

// a * b with the product's bits below the last fraction bit dropped.
constexpr Fixed Product(const Fixed& a, const Fixed& b, int fractionLimbs) {
  const int n = fractionLimbs + 1;
  std::array<std::uint32_t, 2 * kMaxLimbs> wide{};
  for (int i = 0; i < n; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < n; ++j) {
      const std::uint64_t t = wide[i + j] + std::uint64_t{a.limb[i]} * b.limb[j] + carry;
      wide[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    wide[i + n] = static_cast<std::uint32_t>(carry);
  }
  Fixed r;
  for (int i = 0; i < n; ++i) r.limb[i] = wide[i + fractionLimbs];
  return r;
}

constexpr bool IsZero(const Fixed& a, int n) {
  for (int i = 0; i < n; ++i) {
    if (a.limb[i] != 0) return false;
  }
  return true;
}

// numerator / denominator, both below 2^55, the fraction cut after its last limb.
constexpr Fixed Quotient(std::uint64_t numerator, std::uint64_t denominator, int fractionLimbs) {
  Fixed r;
  r.limb[fractionLimbs] = static_cast<std::uint32_t>(numerator / denominator);
  std::uint64_t remainder = numerator % denominator;
  for (int i = fractionLimbs - 1; i >= 0; --i) {
    std::uint32_t limb = 0;
    for (int byte = 0; byte < 4; ++byte) {  // eight bits at a time keeps the remainder below 2^63
      remainder <<= 8;
      limb = limb << 8 | static_cast<std::uint32_t>(remainder / denominator);
      remainder %= denominator;
    }
    r.limb[i] = limb;
  }
  return r;
}

// 2 atanh(z) = 2 (z + z^3/3 + z^5/5 + ...) = ln((1 + z) / (1 - z)), 0 <= z < 1/2.
constexpr Fixed TwiceArtanh(const Fixed& z, int fractionLimbs) {
  const int n = fractionLimbs + 1;
  const Fixed zSquared = Product(z, z, fractionLimbs);
  Fixed power = z;
  Fixed sum = z;
  for (std::uint32_t j = 3; !IsZero(power, n); j += 2) {
    power = Product(power, zSquared, fractionLimbs);
    Add(sum, DividedBy(power, j, n), n);
  }
  return Times(sum, 2, n);
}

// ln 2 = 2 atanh(1/3), at the finest precision, formed while compiling.
constexpr Fixed Ln2() {
  Fixed sum;
  Fixed power = Quotient(1, 3, kMaxFractionLimbs);
  sum = power;
  for (std::uint32_t j = 3; !IsZero(power, kMaxLimbs); j += 2) {
    power = DividedBy(power, 9, kMaxLimbs);
    Add(sum, DividedBy(power, j, kMaxLimbs), kMaxLimbs);
  }
  return Times(sum, 2, kMaxLimbs);
}
constexpr Fixed kLn2 = Ln2();

constexpr Fixed Ln2At(int fractionLimbs) {
  Fixed r;
  const int dropped = kMaxFractionLimbs - fractionLimbs;
  for (int i = 0; i <= fractionLimbs; ++i) r.limb[i] = kLn2.limb[i + dropped];
  return r;
}

bool Bit(const Fixed& a, int i) { return (a.limb[i / 32] >> (i % 32) & 1u) != 0; }

// Whether bits low..high (inclusive) of a are all `value`.
bool BitsAre(const Fixed& a, int low, int high, bool value) {
  for (int i = low; i <= high; ++i) {
    if (Bit(a, i) != value) return false;
  }
  return true;
}

// a, known to within 2^kErrorBits units of its last bit, rounded to 64 bits;
// false when the error leaves the rounding undecided.
bool RoundFixed(const Fixed& a, int fractionLimbs, Extended& rounded) {
  int top = -1;
  for (int i = fractionLimbs; i >= 0 && top < 0; --i) {
    if (a.limb[i] != 0) top = 32 * i + std::bit_width(a.limb[i]) - 1;
  }
  const int low = top - 63;  // the significand's lowest bit
  if (low - 2 <= kErrorBits) return false;
  std::uint64_t significand = 0;
  for (int i = top; i >= low; --i) significand = significand << 1 | (Bit(a, i) ? 1u : 0u);
  const bool half = Bit(a, low - 1);
  // Too near halfway: the bits between the error and the half bit all oppose it.
  if (BitsAre(a, kErrorBits + 1, low - 2, !half)) return false;
  const bool sticky = !BitsAre(a, 0, low - 2, false);
  rounded = RoundToNearestEven(significand, low - 32 * fractionLimbs, half, sticky);
  return true;
}

// -ln x for x = m * 2^k, m = mantissa / 2^52 in [1, 2), k <= 0; false when undecided.
bool NegatedLogarithmOf(std::uint64_t mantissa, int k, int fractionLimbs, Extended& result) {
  const int n = fractionLimbs + 1;
  // Bring m into [0.707, 1.414) so that the series' argument stays below 0.18.
  std::uint64_t one = std::uint64_t{1} << 52;
  if (mantissa > 0x16A09E667F3BCDu) {  // above sqrt(2) * 2^52
    one <<= 1;
    ++k;
  }
  // -ln x = -k ln 2 - ln m, and ln m = 2 atanh((m - 1) / (m + 1)).
  Fixed value = Times(Ln2At(fractionLimbs), static_cast<std::uint32_t>(-k), n);
  if (mantissa >= one) {
    Subtract(value, TwiceArtanh(Quotient(mantissa - one, mantissa + one, fractionLimbs), fractionLimbs), n);
  } else {
    Add(value, TwiceArtanh(Quotient(one - mantissa, one + mantissa, fractionLimbs), fractionLimbs), n);
  }
  return RoundFixed(value, fractionLimbs, result);
}

// x in (0, 1) as m * 2^k, m = mantissa / 2^52 in [1, 2).
void Split(double x, std::uint64_t& mantissa, int& k) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  k = static_cast<int>(bits >> 52) - 1023;
  if (k == -1023) {  // subnormal: normalise the mantissa
    const int shift = 53 - std::bit_width(mantissa);
    mantissa <<= shift;
    k = -1022 - shift;
  } else {
    mantissa |= std::uint64_t{1} << 52;
  }
}

}  // namespace

bool NegatedLogarithmAtPrecision(double x, int fractionLimbs, Extended& result) {
  if (x == 1.0) {
    result = {};
    return true;
  }
  std::uint64_t mantissa = 0;
  int k = 0;
  Split(x, mantissa, k);
  return NegatedLogarithmOf(mantissa, k, fractionLimbs, result);
}

Extended NegatedLogarithm(double x) {
  Extended result;
  for (const int fractionLimbs : kPrecisions) {
    if (NegatedLogarithmAtPrecision(x, fractionLimbs, result)) return result;
  }
  return result;  // not reached for a double: the finest precision leaves no doubt
}

}  // namespace quillmere
