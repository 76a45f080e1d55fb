// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "differential.h"
#include "numeric/extended_sum.h"
#include "reference/long_double.h"

namespace quillmere {
namespace {

using testing::FromLongDouble;
using testing::ToLongDouble;

constexpr int kSamples = 200000;

class ExtendedArithmetic : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::kLongDoubleIsExtended) GTEST_SKIP() << "long double has no 64-bit significand here";
  }

  // A significand whose low bits often sit at or next to a rounding boundary.
  std::uint64_t Significand() {
    std::uint64_t s = random_() | kSignificandTopBit;
    switch (random_() % 5) {
      case 0:
        s &= ~std::uint64_t{0x7ff};
        s |= 0x400;
        break;  // a tie when 11 bits go
      case 1:
        s |= 0x3ff;
        s &= ~std::uint64_t{0x400};
        break;                                                         // just below it
      case 2: s &= ~std::uint64_t{0xfff}; break;                       // short significands
      case 3: s &= ~std::uint64_t{0} << (24 + random_() % 16); break;  // products of two land on a tie
      default: break;
    }
    return s;
  }
  Extended Value(int lowestExponent, int exponentSpread) {
    return {Significand(), lowestExponent + static_cast<int>(random_() % static_cast<unsigned>(exponentSpread))};
  }

  std::mt19937_64 random_{20240611};
};

TEST_F(ExtendedArithmetic, QuotientMatchesLongDoubleDivision) {
  for (int i = 0; i < kSamples; ++i) {
    const std::uint64_t numerator = random_() >> (2 + random_() % 60);
    const std::uint64_t denominator = (random_() >> (2 + random_() % 61)) | 1u;
    const int scale = static_cast<int>(random_() % 40) - 20;
    const long double expected =
        std::ldexp(static_cast<long double>(numerator) / static_cast<long double>(denominator), scale);
    ASSERT_EQ(ExtendedQuotient(numerator, denominator, scale), FromLongDouble(expected))
        << numerator << " / " << denominator << " * 2^" << scale;
  }
}

// Dividing an extended value by a double: the second step of every score term
// once DimSize is not a power of two, with weights and divisors of any size.
TEST_F(ExtendedArithmetic, DivisionByADoubleMatchesLongDoubleDivision) {
  for (int i = 0; i < kSamples; ++i) {
    const Extended a = Value(-80, 60);
    double b = std::ldexp(static_cast<double>(random_() >> 11), static_cast<int>(random_() % 80) - 60);
    if (i % 4 == 0) b = static_cast<double>(1 + random_() % 1000);  // whole weights d, d^2, ...
    if (b == 0.0) continue;
    ASSERT_EQ(ExtendedDivide(a, b), FromLongDouble(ToLongDouble(a) / static_cast<long double>(b)))
        << std::hex << a.significand << std::dec << " * 2^" << a.exponent << " / " << b;
  }
}

TEST_F(ExtendedArithmetic, ProductMatchesLongDoubleMultiplication) {
  for (int i = 0; i < kSamples; ++i) {
    const Extended a = Value(-100, 60);
    const Extended b = Value(-100, 60);
    ASSERT_EQ(ExtendedProduct(a, b), FromLongDouble(ToLongDouble(a) * ToLongDouble(b)));
  }
}

TEST_F(ExtendedArithmetic, SumMatchesLongDoubleAdditionAtEveryExponentGap) {
  for (int i = 0; i < kSamples; ++i) {
    const Extended a = Value(-80, 10);
    const Extended b = Value(-80 - static_cast<int>(random_() % 140), 10);
    const Extended sum = ExtendedSum(a, b);
    ASSERT_EQ(sum, FromLongDouble(ToLongDouble(a) + ToLongDouble(b)));
    ASSERT_EQ(ExtendedSum(b, a), sum);
  }
  const Extended one = ToExtended(1.0);
  EXPECT_EQ(ExtendedSum(one, Extended{}), one);
  EXPECT_EQ(ExtendedSum(Extended{}, one), one);
}

TEST_F(ExtendedArithmetic, RoundingToDoubleMatchesTheConversion) {
  for (int i = 0; i < kSamples; ++i) {
    const Extended x = Value(-90, 80);
    const double expected = static_cast<double>(ToLongDouble(x));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ToDouble(x)), std::bit_cast<std::uint64_t>(expected));
  }
  EXPECT_EQ(ToDouble(Extended{}), 0.0);
}

// The double rounding itself: a double total plus an extended term, as the
// score and the entropy add them, including sums that land halfway between
// two doubles after the first rounding.
TEST_F(ExtendedArithmetic, AddingATermToADoubleRoundsTwiceLikeLongDouble) {
  for (int i = 0; i < kSamples; ++i) {
    const double total = ToDouble(Value(-30, 12));
    const Extended term = Value(-110, 80);
    const double expected = static_cast<double>(static_cast<long double>(total) + ToLongDouble(term));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(AddExtended(total, term)), std::bit_cast<std::uint64_t>(expected))
        << total << " + " << static_cast<double>(ToLongDouble(term));
  }
  EXPECT_EQ(AddExtended(0.0, Extended{}), 0.0);
}

TEST_F(ExtendedArithmetic, DoublesConvertExactly) {
  for (int i = 0; i < kSamples; ++i) {
    const double x = std::ldexp(static_cast<double>(random_() >> 11), static_cast<int>(random_() % 200) - 100);
    ASSERT_EQ(ToLongDouble(ToExtended(x)), static_cast<long double>(x));
  }
}

}  // namespace
}  // namespace quillmere
