#include <gtest/gtest.h>

#include <cmath>

#include "model/random.h"

namespace quillmere {
namespace {

// The published PCG32 sequence for initstate 42, initseq 54: pins the
// generator so a seed reproduces a run in every version.
TEST(Pcg32, ReproducesThePublishedSequence) {
  Pcg32 random;
  random.Seed(42);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(Pcg32, RealIsTheOutputTimesTwoToTheMinus32) {
  Pcg32 a;
  Pcg32 b;
  a.Seed(7);
  b.Seed(7);
  for (int i = 0; i < 1000; ++i) {
    const double r = a.Real();
    EXPECT_EQ(r, std::ldexp(static_cast<double>(b.Next()), -32));
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST(Pcg32, IntegerScalesOneOutputIntoRange) {
  Pcg32 a;
  Pcg32 b;
  a.Seed(99);
  b.Seed(99);
  for (std::uint32_t n : {1u, 8u, 2500u}) {
    for (int i = 0; i < 1000; ++i) {
      const std::uint32_t k = a.Integer(n);
      EXPECT_EQ(k, static_cast<std::uint32_t>((static_cast<std::uint64_t>(b.Next()) * n) >> 32));
      EXPECT_LT(k, n);
    }
  }
}

}  // namespace
}  // namespace quillmere
