// SPDX-License-Identifier: MIT
// The integer logarithm held to MPFR's correctly rounded one, compared by
// significand and exponent (never through the machine's long double).

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "model/world.h"
#include "numeric/extended_log.h"
#include "stats/entropy_terms.h"

namespace quillmere {
namespace {

// An MPFR number of a given precision and an integer to read it through.
class Exact {
 public:
  explicit Exact(mpfr_prec_t precision) {
    mpfr_init2(value_, precision);
    mpz_init(significand_);
  }
  ~Exact() {
    mpfr_clear(value_);
    mpz_clear(significand_);
  }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;

  mpfr_ptr get() { return value_; }

  Extended ToExtended() {
    if (mpfr_zero_p(value_)) return {};
    const mpfr_exp_t exponent = mpfr_get_z_2exp(significand_, value_);
    static_assert(sizeof(unsigned long) == 8);
    return {mpz_get_ui(significand_), static_cast<int>(exponent)};
  }

 private:
  mpfr_t value_;
  mpz_t significand_;
};

// -ln x rounded to 64 bits, and p * (-ln p) formed from it as the entropy does.
struct ExactLogarithm {
  Exact x{53};
  Exact log{64};
  Exact term{64};

  Extended NegatedLogarithm(double p) {
    mpfr_set_d(x.get(), p, MPFR_RNDN);
    mpfr_log(log.get(), x.get(), MPFR_RNDN);
    mpfr_neg(log.get(), log.get(), MPFR_RNDN);
    return log.ToExtended();
  }
  Extended Term(double p) {
    NegatedLogarithm(p);
    mpfr_mul(term.get(), x.get(), log.get(), MPFR_RNDN);
    return term.ToExtended();
  }
};

::testing::AssertionResult AgreesWithMpfr(ExactLogarithm& exact, double x) {
  const Extended expected = exact.NegatedLogarithm(x);
  const Extended got = NegatedLogarithm(x);
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << "-ln " << x << ": " << std::hex << got.significand << " * 2^"
                                       << std::dec << got.exponent << ", correctly rounded " << std::hex
                                       << expected.significand << " * 2^" << std::dec << expected.exponent;
}

// Every p = count / side^2 of every side in a band (the entropy's arguments).
class LogarithmOfEveryCount : public ::testing::TestWithParam<int> {};

TEST_P(LogarithmOfEveryCount, IsCorrectlyRounded) {
  ExactLogarithm exact;
  const int firstSide = GetParam();
  for (int side = firstSide; side < firstSide + 50; ++side) {
    const std::int32_t agents = side * side;
    for (std::int32_t count = 1; count <= agents; ++count) {
      ASSERT_TRUE(AgreesWithMpfr(exact, static_cast<double>(count) / agents)) << "side " << side;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SidesUpTo200, LogarithmOfEveryCount, ::testing::Values(1, 51, 101, 151));

TEST(Logarithm, IsCorrectlyRoundedForASampleOfLargerWorlds) {
  ExactLogarithm exact;
  std::mt19937_64 random(26);
  std::uniform_int_distribution<std::int32_t> sides(201, kMaxSide);
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t side = sides(random);
    const std::int32_t agents = side * side;
    const auto count = static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(agents)) + 1;
    ASSERT_TRUE(AgreesWithMpfr(exact, static_cast<double>(count) / agents)) << count << " / " << agents;
  }
}

// Every binade of (0, 1], subnormals included, the values next to 1 where the
// result is tiny, and those next to sqrt(1/2) where the argument is reduced.
TEST(Logarithm, IsCorrectlyRoundedAcrossTheWholeRange) {
  ExactLogarithm exact;
  std::mt19937_64 random(2026);
  EXPECT_EQ(NegatedLogarithm(1.0), Extended{});
  for (int exponent = -1074; exponent <= 0; ++exponent) {
    for (int i = 0; i < 40; ++i) {
      const double x = std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52), exponent - 1);
      if (x > 0.0 && x <= 1.0) {
        ASSERT_TRUE(AgreesWithMpfr(exact, x));
      }
    }
  }
  for (const double start : {1.0, std::sqrt(0.5), 0.5}) {
    double x = start;
    double y = start;
    for (int i = 0; i < 2000; ++i) {
      x = std::nextafter(x, 0.0);
      y = std::nextafter(y, 2.0);
      ASSERT_TRUE(AgreesWithMpfr(exact, x));
      if (y < 1.0) {
        ASSERT_TRUE(AgreesWithMpfr(exact, y));
      }
    }
  }
  ASSERT_TRUE(AgreesWithMpfr(exact, std::numeric_limits<double>::denorm_min()));
}

// The fallback precision on its own: whenever a precision decides, it decides right.
TEST(Logarithm, EachWorkingPrecisionIsRightWhereItDecides) {
  ExactLogarithm exact;
  std::mt19937_64 random(7);
  for (const int limbs : {3, 5, kMaxLogarithmPrecision}) {
    int decided = 0;
    for (int i = 0; i < 20000; ++i) {
      const double x = std::ldexp(static_cast<double>(random() >> 11), -53 - static_cast<int>(random() % 40));
      Extended got;
      if (x == 0.0 || !NegatedLogarithmAtPrecision(x, limbs, got)) continue;
      ++decided;
      ASSERT_EQ(got, exact.NegatedLogarithm(x)) << "limbs " << limbs << " x " << x;
    }
    EXPECT_GT(decided, limbs >= 5 ? 19990 : 10000) << "limbs " << limbs;
  }
}

// The 2,500-agent world's terms were formed with one machine's x87
// logarithm, which is not correctly rounded everywhere. Wherever a term is
// the correctly rounded one, the integer logarithm gives the same term; the
// others are a unit or two of the last place away, and counted, so that
// exceptions rebuilt by mistake show up here.
TEST(Logarithm, ReproducesTheCommittedTableWhereverItsTermIsCorrectlyRounded) {
  ExactLogarithm exact;
  int notCorrectlyRounded = 0;
  for (std::int32_t count = 1; count < kAgentCount; ++count) {
    const double p = static_cast<double>(count) / kAgentCount;
    const Extended correct = exact.Term(p);
    const Extended portable = ExtendedProduct(ToExtended(p), NegatedLogarithm(p));
    ASSERT_EQ(portable, correct) << "count " << count;
    const Extended table = EntropyTerm(count);
    if (table == correct) continue;
    ++notCorrectlyRounded;
    ASSERT_EQ(table.exponent, correct.exponent) << "count " << count;
    const std::uint64_t apart = table.significand > correct.significand ? table.significand - correct.significand
                                                                        : correct.significand - table.significand;
    EXPECT_LE(apart, 2u) << "count " << count;
  }
  EXPECT_EQ(EntropyTerm(kAgentCount), Extended{});
  EXPECT_EQ(notCorrectlyRounded, 501);
}

}  // namespace
}  // namespace quillmere
