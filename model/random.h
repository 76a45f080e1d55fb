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
    state_ = old * 6364136223846793005ULL + inc_;
    const auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<std::uint32_t>(old >> 59);
    return (x >> rot) | (x << ((32u - rot) & 31u));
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
  std::uint32_t Integer(std::uint32_t n) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next()) * n) >> 32);
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = (54u << 1) | 1u;
};

}  // namespace quillmere
