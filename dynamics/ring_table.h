#pragma once
// The score's ring cells as fixed offsets. The fast score keeps the strategy
// codes in a padded copy of the grid: 24 extra rows and columns on every side
// repeat the opposite edge, so every cell within distance 24 of an agent lies
// at a fixed offset from it, in scoring order, with no wrap-around to work out.

#include <cstdint>

#include "dynamics/score_terms.h"
#include "model/world.h"

namespace quillmere {

inline constexpr int kRingPad = kMaxRingDistance;
inline constexpr int kPaddedSize = kGridSize + 2 * kRingPad;
inline constexpr int kPaddedCellCount = kPaddedSize * kPaddedSize;
inline constexpr int kRingCellCount = 2 * kMaxRingDistance * (kMaxRingDistance + 1);

// Index of ring d's first cell among the 1,200 in scoring order; ring d has 4d cells.
constexpr int RingStart(int d) { return 2 * d * (d - 1); }

// Agents are numbered by position: (Y - 1) * 50 + (X - 1).
constexpr int PositionOf(int X, int Y) { return (Y - 1) * kGridSize + (X - 1); }

// Where the agent at (X, Y) sits in the padded grid (not the repeats).
constexpr int PaddedIndexOf(int X, int Y) { return (Y - 1 + kRingPad) * kPaddedSize + (X - 1 + kRingPad); }

struct RingTable {
  std::int32_t offset[kRingCellCount];        // padded-index step to each ring cell, scoring order
  std::int16_t positionAt[kPaddedCellCount];  // the agent every padded cell shows
};

// Built on first use.
const RingTable& Rings();

}  // namespace quillmere
