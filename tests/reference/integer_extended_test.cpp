// SPDX-License-Identifier: MIT
#include "reference/integer_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "differential.h"
#include "reference/long_double.h"

namespace quillmere {
namespace {

using reference::IntegerExtended;
using testing::FromLongDouble;

// The reference's arithmetic off x86-64 is held here to long double on it:
// the score's quotients, the self divisors' products and the running sums.
class IntegerExtendedAgainstLongDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::kLongDoubleIsExtended) GTEST_SKIP() << "long double has no 64-bit significand here";
  }
};

// d^e as the score forms it: a double product, inexact beyond 2^53.
double Weight(int d, int e) {
  double w = 1.0;
  for (int i = 0; i < e; ++i) w *= d;
  return w;
}

// Every DimSize, exponent and distance a run can ask for: m / DimSize has a
// full 64-bit significand for DimSizes that are not powers of two, and
// weights beyond 2^53 have 53, so the quotient needs both in full.
TEST_F(IntegerExtendedAgainstLongDouble, ScoreQuotientsAndProductsAgree) {
  for (int dimSize = 1; dimSize <= 10; ++dimSize) {
    for (int m = 0; m <= dimSize; ++m) {
      for (int d = 1; d <= 499; ++d) {
        for (int e = 0; e <= 8; ++e) {
          const double w = Weight(d, e);
          const long double expected = static_cast<long double>(m) / dimSize / static_cast<long double>(w);
          ASSERT_EQ((IntegerExtended(m) / dimSize / IntegerExtended(w)).value(), FromLongDouble(expected))
              << m << " / " << dimSize << " / " << d << "^" << e;
        }
      }
    }
  }
  // The self divisors 0.84^e, and the self terms s / DimSize / c.
  long double c = 0.84;
  IntegerExtended integerC = 0.84;
  for (int e = 1; e <= 6; ++e) {
    EXPECT_EQ(integerC.value(), FromLongDouble(c)) << "e " << e;
    const auto rounded = static_cast<double>(c);
    for (int dimSize = 1; dimSize <= 10; ++dimSize) {
      for (int s = 0; s <= dimSize; ++s) {
        EXPECT_EQ((IntegerExtended(s) / dimSize / IntegerExtended(rounded)).value(),
                  FromLongDouble(static_cast<long double>(s) / dimSize / rounded))
            << "e " << e << " s " << s;
      }
    }
    c *= static_cast<long double>(0.84);
    integerC *= 0.84;
  }
}

// Running totals with terms of every size beside them, down to the far
// rings' terms of exponent 8, which lie below the total's last bit.
TEST_F(IntegerExtendedAgainstLongDouble, RunningSumsRoundTwiceAlike) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    const int dimSize = 1 + static_cast<int>(random() % 10);
    const auto m = static_cast<int>(random() % static_cast<unsigned>(dimSize + 1));
    const double w = Weight(1 + static_cast<int>(random() % 499), static_cast<int>(random() % 9));
    const double total = std::ldexp(static_cast<double>(random() >> 11), -50 - static_cast<int>(random() % 8));
    const auto expected = static_cast<double>(static_cast<long double>(total) +
                                              static_cast<long double>(m) / dimSize / static_cast<long double>(w));
    const auto got = static_cast<double>(IntegerExtended(total) + IntegerExtended(m) / dimSize / IntegerExtended(w));
    ASSERT_EQ(got, expected) << total << " + " << m << " / " << dimSize << " / " << w;
  }
}

}  // namespace
}  // namespace quillmere
