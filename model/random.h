#pragma once
// The one pseudo-random generator of the simulation: PCG32 (XSH-RR 64/32).
// Fixed for good, so that a seed reproduces a run in every version. Every
// operation consumes exactly one 32-bit output.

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

  // The next `count` outputs, as `count` calls of Next() would give them.
  // Four states are formed at once from the first, by the step taken one to
  // four times (s' = A^k s + inc (A^(k-1) + ... + 1), mod 2^64), so the
  // multiplications need not wait for one another.
  void Fill(std::uint32_t* out, std::size_t count) {
    const std::uint64_t add2 = inc_ * kSum2;
    const std::uint64_t add3 = inc_ * kSum3;
    const std::uint64_t add4 = inc_ * kSum4;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
      const std::uint64_t s0 = state_;
      out[i] = Output(s0);
      out[i + 1] = Output(s0 * kMultiplier + inc_);
      out[i + 2] = Output(s0 * kMultiplier2 + add2);
      out[i + 3] = Output(s0 * kMultiplier3 + add3);
      state_ = s0 * kMultiplier4 + add4;
    }
    for (; i < count; ++i) out[i] = Next();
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
  std::uint32_t Integer(std::uint32_t n) { return Scaled(Next(), n); }

  // An output as Integer(n) turns it into 0..n-1.
  static std::uint32_t Scaled(std::uint32_t output, std::uint32_t n) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(output) * n) >> 32);
  }

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr std::uint64_t kMultiplier2 = kMultiplier * kMultiplier;
  static constexpr std::uint64_t kMultiplier3 = kMultiplier2 * kMultiplier;
  static constexpr std::uint64_t kMultiplier4 = kMultiplier3 * kMultiplier;
  static constexpr std::uint64_t kSum2 = kMultiplier + 1;
  static constexpr std::uint64_t kSum3 = kMultiplier2 + kMultiplier + 1;
  static constexpr std::uint64_t kSum4 = kMultiplier3 + kMultiplier2 + kMultiplier + 1;

  static std::uint32_t Output(std::uint64_t old) {
    const auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<std::uint32_t>(old >> 59);
    return (x >> rot) | (x << ((32u - rot) & 31u));
  }

  std::uint64_t state_ = 0;
  std::uint64_t inc_ = (54u << 1) | 1u;
};

}  // namespace quillmere
