#include <gtest/gtest.h>

#include <bit>

#include "differential.h"
#include "dynamics/score_terms.h"
#include "long_double.h"
#include "reference_entropy.h"
#include "reference_score.h"
#include "stats/entropy_terms.h"

namespace quillmere {
namespace {

using testing::FromLongDouble;

class TermsAgainstLongDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::kReferenceIsExact) GTEST_SKIP() << "long double has no 64-bit significand here";
  }
};

TEST_F(TermsAgainstLongDouble, SelfDivisorsAreTheRepeatedExtendedProducts) {
  for (int e = 0; e <= 4; ++e) EXPECT_EQ(SelfDivisor(e), reference::SelfDivisor(e)) << "e " << e;
}

// Every term the score can add, for every item and DimSize, formed as the
// plain transcription forms it.
TEST_F(TermsAgainstLongDouble, ScoreTermsAreThoseOfTheLongDoubleArithmetic) {
  for (int item = 0; item < 6; ++item) {
    for (int dimSize : {1, 2, 4}) {
      const ScoreTerms terms = MakeScoreTerms(item, dimSize);
      const long double c = reference::SelfDivisor(terms.exponent);
      for (int s = 0; s <= dimSize && !terms.nb; ++s) {
        const auto expected = static_cast<double>(static_cast<long double>(s) / dimSize / c);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(terms.self[s]), std::bit_cast<std::uint64_t>(expected));
      }
      for (int d = 1; d <= terms.maxDistance; ++d) {
        long double w = 1.0L;
        for (int i = 0; i < terms.exponent; ++i) w *= d;
        for (int m = 0; m <= dimSize; ++m) {
          EXPECT_EQ(terms.cell[d][m], FromLongDouble(static_cast<long double>(m) / dimSize / w))
              << "item " << item << " DimSize " << dimSize << " d " << d << " m " << m;
        }
      }
    }
  }
}

TEST_F(TermsAgainstLongDouble, EntropyTableHoldsTheLongDoubleTermOfEveryCount) {
  for (std::int32_t count = 0; count <= kAgentCount; ++count) {
    const long double expected = count == 0 ? 0.0L : -reference::EntropyTerm(count);
    ASSERT_EQ(EntropyTerm(count), FromLongDouble(expected)) << "count " << count;
  }
}

}  // namespace
}  // namespace quillmere
