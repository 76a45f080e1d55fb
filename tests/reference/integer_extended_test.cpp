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

TEST_F(IntegerExtendedAgainstLongDouble, ScoreQuotientsAndProductsAgree) {
  for (int dimSize : {1, 2, 4}) {
    for (int m = 0; m <= dimSize; ++m) {
      for (int d = 1; d <= 64; ++d) {
        for (int e = 0; e <= 4; ++e) {
          double w = 1.0;
          for (int i = 0; i < e; ++i) w *= d;
          const long double expected = static_cast<long double>(m) / dimSize / static_cast<long double>(w);
          EXPECT_EQ((IntegerExtended(m) / dimSize / IntegerExtended(w)).value(), FromLongDouble(expected));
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
    for (int dimSize : {1, 2, 4}) {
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

TEST_F(IntegerExtendedAgainstLongDouble, RunningSumsRoundTwiceAlike) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    const int dimSize = 1 << (random() % 3);
    const auto m = static_cast<int>(random() % static_cast<unsigned>(dimSize + 1));
    const double w = static_cast<double>(1 + random() % 331776);
    const double total = std::ldexp(static_cast<double>(random() >> 11), -50 - static_cast<int>(random() % 8));
    const auto expected = static_cast<double>(static_cast<long double>(total) +
                                              static_cast<long double>(m) / dimSize / static_cast<long double>(w));
    const auto got = static_cast<double>(IntegerExtended(total) + IntegerExtended(m) / dimSize / IntegerExtended(w));
    ASSERT_EQ(got, expected) << total << " + " << m << " / " << dimSize << " / " << w;
  }
}

}  // namespace
}  // namespace quillmere
