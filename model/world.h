// SPDX-License-Identifier: MIT
#pragma once
// The population: side x side agents on a torus (50 x 50 in the window), each
// with ten trait bytes of which the first DimSize are in use, and the score of
// its latest trial.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/one_based.h"

namespace quillmere {

// The window's torus, and the runner's default.
inline constexpr int kGridSize = 50;
inline constexpr int kAgentCount = kGridSize * kGridSize;

// The sides the runner accepts: rings of distance 2 fit from 5 on; beyond
// 2,000 a world no longer fits a workstation's memory with its score counts.
inline constexpr int kMinSide = 5;
inline constexpr int kMaxSide = 2000;

// The largest score distance on a side x side torus: rings of Manhattan
// distance d stay apart (no cell met twice) while d < side / 2.
constexpr int LargestRadius(int side) { return (side - 1) / 2; }

inline constexpr int kTraitSlots = 10;

// Traits are bytes holding 0 or 1; Strategy[1] is the most significant bit of
// the strategy number.
using TStrategy = OneBased<std::uint8_t, 1, kTraitSlots>;

struct TAgent {
  TStrategy Strategy{};
  // The exact score of its latest trial, only where the run keeps scores
  // (Run::KeepScores, the default); the front-ends' runs decide trials
  // without it and leave it 0. No output, table or world file holds it.
  double Score = 0.0;
  friend bool operator==(const TAgent&, const TAgent&) = default;
};

// The agents, by index (see CellOfAgent below), on a side x side grid; an
// empty world until a seeding gives it its side. World(X, Y) is the agent
// of column X (1 at the left) and row Y (1 at the top), for what draws,
// reads or writes the grid.
class TWorld {
 public:
  TWorld() = default;
  explicit TWorld(int side) : side_(side), agents_(static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) {}

  int Side() const { return side_; }
  std::int32_t AgentCount() const { return side_ * side_; }

  TAgent& operator[](std::int32_t agent) { return agents_[static_cast<std::size_t>(agent)]; }
  const TAgent& operator[](std::int32_t agent) const { return agents_[static_cast<std::size_t>(agent)]; }
  TAgent& operator()(int X, int Y) { return agents_[Index(X, Y)]; }
  const TAgent& operator()(int X, int Y) const { return agents_[Index(X, Y)]; }
  friend bool operator==(const TWorld&, const TWorld&) = default;

 private:
  std::size_t Index(int X, int Y) const {
    return static_cast<std::size_t>(Y - 1) * static_cast<std::size_t>(side_) + static_cast<std::size_t>(X - 1);
  }
  int side_ = 0;
  std::vector<TAgent> agents_;
};

// Agents are indices from 0, along the rows from the top and each row from
// the left: agent a (agent number a + 1) is at column a mod side + 1 and row
// a div side + 1. Cells are (X, Y) only where a grid is drawn, read or written.
struct GridCell {
  int X;
  int Y;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};
constexpr GridCell CellOfAgent(std::int32_t agent, int side) { return {agent % side + 1, agent / side + 1}; }
constexpr std::int32_t AgentAtCell(int X, int Y, int side) { return (Y - 1) * side + (X - 1); }

// Brings a neighbour coordinate (offset below the side) back onto the grid.
constexpr int Wrap(int c, int side) {
  if (c < 1) return c + side;
  if (c > side) return c - side;
  return c;
}

// Strategy number 1..2^dimSize of a trait vector: its first dimSize bytes read
// as a binary number, first byte most significant, any non-zero byte as 1, plus 1.
// Inline: the census and the score kernel ask it for every agent.
inline int StrategyNumberOf(const TStrategy& strategy, int dimSize) {
  int n = 0;
  for (int i = 1; i <= dimSize; ++i) n = 2 * n + (strategy[i] != 0 ? 1 : 0);
  return n + 1;
}

}  // namespace quillmere
