// SPDX-License-Identifier: MIT
#pragma once
// The one pseudo-random generator of the simulation: PCG32 (XSH-RR 64/32).
// Fixed for good, so that a seed reproduces a run in every version. Every
// draw consumes exactly one 32-bit output (a block of K draws, K outputs).

#include <array>
#include <cstdint>

namespace quillmere {

class Pcg32 {
 public:
  void Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (54u << 1) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    return Output(old);
  }

  // The whole state, to put a generator back exactly where it was.
  struct State {
    std::uint64_t state;
    std::uint64_t inc;
    friend bool operator==(const State&, const State&) = default;
  };
  State Save() const { return {state_, inc_}; }
  void Restore(const State& saved) {
    state_ = saved.state;
    inc_ = saved.inc;
  }

  // Uniform in [0, 1), always a whole multiple of 2^-32.
  double Real() { return static_cast<double>(Next()) * (1.0 / 4294967296.0); }

  // Uniform in 0..n-1.
  std::uint32_t Integer(std::uint32_t n) { return ScaledTo(Next(), n); }

  // The next kCount values of Integer(n), in order. Each value's state is
  // formed from the first (s_k = M^k s_0 + (M^(k-1) + ... + 1) inc), so the
  // draws do not wait for one another as successive calls would.
  template <int kCount>
  std::array<std::uint32_t, kCount> Integers(std::uint32_t n) {
    constexpr Leaps<kCount + 1> kLeaps = LeapsOf<kCount + 1>();
    const std::uint64_t first = state_;
    std::array<std::uint32_t, kCount> values{};
#pragma GCC unroll 16
    for (std::size_t k = 0; k < kCount; ++k) {
      values[k] = ScaledTo(Output(first * kLeaps.multiplier[k] + inc_ * kLeaps.increment[k]), n);
    }
    state_ = first * kLeaps.multiplier[kCount] + inc_ * kLeaps.increment[kCount];
    return values;
  }

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

  // M^k and 1 + M + ... + M^(k-1) for k = 0..kCount-1 (mod 2^64).
  template <int kCount>
  struct Leaps {
    std::array<std::uint64_t, kCount> multiplier;
    std::array<std::uint64_t, kCount> increment;
  };
  template <int kCount>
  static constexpr Leaps<kCount> LeapsOf() {
    Leaps<kCount> leaps{};
    leaps.multiplier[0] = 1;
    leaps.increment[0] = 0;
    for (std::size_t k = 1; k < kCount; ++k) {
      leaps.multiplier[k] = leaps.multiplier[k - 1] * kMultiplier;
      leaps.increment[k] = leaps.increment[k - 1] * kMultiplier + 1;
    }
    return leaps;
  }

  static std::uint32_t Output(std::uint64_t old) {
    const auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<std::uint32_t>(old >> 59);
    return (x >> rot) | (x << ((32u - rot) & 31u));
  }
  static std::uint32_t ScaledTo(std::uint32_t value, std::uint32_t n) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * n) >> 32);
  }

  std::uint64_t state_ = 0;
  std::uint64_t inc_ = (54u << 1) | 1u;
};

}  // namespace quillmere
