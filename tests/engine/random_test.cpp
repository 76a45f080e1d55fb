// SPDX-License-Identifier: MIT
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

// A block of draws is the same values as that many calls, and leaves the
// generator where they would: on any stream, not only the seeded one.
template <int kCount>
void ExpectBlocksMatchCalls(const Pcg32::State& start) {
  Pcg32 blocks;
  Pcg32 calls;
  blocks.Restore(start);
  calls.Restore(start);
  for (std::uint32_t n : {1u, 7u, 2500u, 1000000u, 4294967295u}) {
    for (int block = 0; block < 100; ++block) {
      for (const std::uint32_t value : blocks.Integers<kCount>(n)) EXPECT_EQ(value, calls.Integer(n)) << "n " << n;
      EXPECT_EQ(blocks.Save(), calls.Save());
    }
  }
}

TEST(Pcg32, IntegersInABlockAreTheSuccessiveIntegers) {
  Pcg32 seeded;
  seeded.Seed(2024);
  for (const Pcg32::State& start : {seeded.Save(), Pcg32::State{0, 1}, Pcg32::State{~0ull, 0xdeadbeefcafef00dull}}) {
    ExpectBlocksMatchCalls<1>(start);
    ExpectBlocksMatchCalls<2>(start);
    ExpectBlocksMatchCalls<4>(start);
    ExpectBlocksMatchCalls<5>(start);
  }
}

}  // namespace
}  // namespace quillmere
