// SPDX-License-Identifier: MIT
#pragma once
// The score's ring cells as fixed offsets. The fast score keeps the strategy
// codes in a padded copy of the grid: `radius` extra rows and columns on every
// side repeat the opposite edge, so every cell within the radius of an agent
// lies at a fixed offset from it, in scoring order (of the diamond's rings
// or the square's), with no wrap-around to work out.

#include <cstdint>
#include <vector>

#include "model/space.h"

namespace quillmere {

class RingTable {
 public:
  RingTable(int side, int radius, Neighbourhood neighbourhood);

  int Side() const { return side_; }
  int Radius() const { return radius_; }
  Neighbourhood Shape() const { return neighbourhood_; }
  int PaddedSize() const { return padded_; }
  std::int64_t PaddedCellCount() const { return static_cast<std::int64_t>(padded_) * padded_; }

  // Where the agent at (X, Y) sits in the padded grid (not the repeats).
  std::int64_t PaddedIndexOf(int X, int Y) const {
    return static_cast<std::int64_t>(Y - 1 + radius_) * padded_ + (X - 1 + radius_);
  }

  // Padded-index step to each ring cell, in scoring order.
  const std::int32_t* Offsets() const { return offset_.data(); }
  // The agent that a padded cell shows.
  std::int32_t AgentAt(std::int64_t paddedIndex) const { return agentAt_[static_cast<std::size_t>(paddedIndex)]; }

  std::size_t Bytes() const { return (offset_.capacity() + agentAt_.capacity()) * sizeof(std::int32_t); }

 private:
  int side_;
  int radius_;
  Neighbourhood neighbourhood_;
  int padded_;
  std::vector<std::int32_t> offset_;
  std::vector<std::int32_t> agentAt_;
};

}  // namespace quillmere
