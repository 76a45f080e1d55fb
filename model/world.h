#pragma once
// The population: 50 x 50 agents on a torus, each with ten trait bytes of which
// the first DimSize are in use, and the score of its latest trial.

#include <cstdint>

#include "model/one_based.h"

namespace quillmere {

inline constexpr int kGridSize = 50;
inline constexpr int kAgentCount = kGridSize * kGridSize;
inline constexpr int kTraitSlots = 10;

// Traits are bytes holding 0 or 1; Strategy[1] is the most significant bit of
// the strategy number.
using TStrategy = OneBased<std::uint8_t, 1, kTraitSlots>;

struct TAgent {
  TStrategy Strategy{};
  double Score = 0.0;
  friend bool operator==(const TAgent&, const TAgent&) = default;
};

// World(X, Y): X is the map column (1 at the left), Y the map row (1 at the top).
class TWorld {
 public:
  TAgent& operator()(int X, int Y) { return agents_[Index(X, Y)]; }
  const TAgent& operator()(int X, int Y) const { return agents_[Index(X, Y)]; }
  friend bool operator==(const TWorld&, const TWorld&) = default;

 private:
  static int Index(int X, int Y) { return (X - 1) * kGridSize + (Y - 1); }
  TAgent agents_[kAgentCount]{};
};

// Brings a neighbour coordinate (offset at most 24) back onto the grid.
constexpr int Wrap(int c) {
  if (c < 1) return c + kGridSize;
  if (c > kGridSize) return c - kGridSize;
  return c;
}

// Strategy number 1..2^dimSize of a trait vector: its first dimSize bytes read
// as a binary number, first byte most significant, any non-zero byte as 1, plus 1.
int StrategyNumberOf(const TStrategy& strategy, int dimSize);

}  // namespace quillmere
