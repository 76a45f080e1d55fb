// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "scenarios/engine_scenarios.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "differential.h"
#include "dynamics/score_terms.h"
#include "reference/long_double.h"
#include "reference/reference_entropy.h"
#include "reference/reference_score.h"
#include "stats/entropy_terms.h"

namespace quillmere {
namespace {

using testing::FromLongDouble;

class TermsAgainstLongDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::kLongDoubleIsExtended) GTEST_SKIP() << "long double has no 64-bit significand here";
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
      const ScoreTerms terms = MakeScoreTerms(scenarios::kWindowDistances[static_cast<std::size_t>(item)], dimSize,
                                              LargestRadius(kGridSize));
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

// Every exponent and DimSize the settings allow, over the window's radius and
// the runner's largest (where d^e leaves the doubles' exact integers): the
// terms are those of the transcription, which divides by the double weight.
TEST_F(TermsAgainstLongDouble, TermsOfEveryExponentAndDimSizeAreThoseOfTheLongDoubleArithmetic) {
  for (int e = 0; e <= kLargestExponent; ++e) {
    EXPECT_EQ(SelfDivisor(e), reference::SelfDivisor(e)) << "e " << e;
    for (int dimSize = 1; dimSize <= kLargestDimSize; ++dimSize) {
      for (const int radius : {LargestRadius(kGridSize), LargestRadius(kMaxSide)}) {
        const ScoreTerms terms = MakeScoreTerms(DistancePar::Exponent(e), dimSize, radius);
        const long double c = reference::SelfDivisor(e);
        for (int s = 0; s <= dimSize; ++s) {
          const auto expected = static_cast<double>(static_cast<long double>(s) / dimSize / c);
          ASSERT_EQ(std::bit_cast<std::uint64_t>(terms.self[s]), std::bit_cast<std::uint64_t>(expected));
        }
        for (int d = 1; d <= radius; d += d < 30 ? 1 : 37) {
          double w = 1.0;
          for (int i = 0; i < e; ++i) w *= d;
          for (int m = 0; m <= dimSize; ++m) {
            ASSERT_EQ(terms.cell[d][m], FromLongDouble(static_cast<long double>(m) / dimSize / w))
                << "e " << e << " DimSize " << dimSize << " d " << d << " m " << m;
          }
        }
      }
    }
  }
  // 24^8 is still exact; 999^6 is not.
  EXPECT_EQ(DistanceWeight(24, 8), 110075314176.0);
  EXPECT_NE(DistanceWeight(999, 6), 994014980014994001.0L);
}

// The terms pin one machine's extended logarithm so that every machine logs
// the same entropy. The x87 logarithm is not correctly rounded, and its last
// bit differs between processors, so each term must be p times this
// machine's ln p or one of its two neighbours in extended precision.
TEST_F(TermsAgainstLongDouble, EntropyTableHoldsTheTermOfAnExtendedLogarithmOfEveryCount) {
  EXPECT_EQ(EntropyTerm(0), Extended{});
  for (std::int32_t count = 1; count <= kAgentCount; ++count) {
    const auto p = static_cast<long double>(static_cast<double>(count) / kAgentCount);
    const long double ln = std::log(p);
    bool found = false;
    for (const long double candidate : {std::nextafter(ln, -HUGE_VALL), ln, std::nextafter(ln, 0.0L)}) {
      found = found || EntropyTerm(count) == FromLongDouble(-(p * candidate));
    }
    ASSERT_TRUE(found) << "count " << count;
  }
}

// The published numbers were computed with a table of all 2,501 terms; its
// fingerprint (FNV-1a over each term's significand and exponent, in count
// order) holds every machine to every bit of every term.
TEST(EntropyTerms, AreBitForBitThoseOfThePublishedTable) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto mix = [&hash](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash ^= (value >> (8 * i)) & 0xffu;
      hash *= 0x100000001b3u;
    }
  };
  for (std::int32_t count = 0; count < kEntropyTermCount; ++count) {
    const Extended term = EntropyTerm(count);
    mix(term.significand, 8);
    mix(static_cast<std::uint32_t>(term.exponent), 4);
  }
  EXPECT_EQ(hash, 0x2054d4f972cceb8cu);
}

}  // namespace
}  // namespace quillmere
