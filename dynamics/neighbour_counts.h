#pragma once
// For every agent and each of its rings, how many agents of the ring hold
// each strategy. A score then needs a few counts per ring instead of a visit
// to every cell; an accepted change moves one agent between two counts in
// each of the rings it lies on (1,200 with the window's radius of 24).

#include <cstdint>
#include <vector>

#include "dynamics/ring_table.h"

namespace quillmere {

class NeighbourCounts {
 public:
  // A ring of distance d holds 4d agents; counts are bytes, so rings up to 63.
  static constexpr int kLargestRadius = 63;

  // Memory that counts for this world would take.
  static std::uint64_t BytesFor(int side, int radius, int strategyCount);

  // paddedCodes: the strategy codes (0 .. strategyCount - 1) of the padded grid.
  void Build(const RingTable& rings, const std::uint8_t* paddedCodes, int strategyCount);

  // The agent at `position` changed from code `from` to code `to`.
  void Move(int position, unsigned from, unsigned to);

  // Counts by strategy code of the agents in ring d (1..radius) around `position`.
  const std::uint8_t* Ring(int position, int d) const { return counts_.data() + RingIndex(position, d); }

  bool Built() const { return !counts_.empty(); }
  void Clear() { counts_.clear(); }
  std::size_t Bytes() const { return counts_.capacity(); }

 private:
  std::size_t RingIndex(int position, int d) const {
    return (static_cast<std::size_t>(position) * rings_ + static_cast<std::size_t>(d - 1)) * stride_;
  }

  const RingTable* table_ = nullptr;
  std::size_t rings_ = 0;             // the radius
  std::size_t stride_ = 0;            // strategyCount
  std::vector<std::uint8_t> counts_;  // [position][d - 1][code]
};

}  // namespace quillmere
