#pragma once
// For every agent and each of its 24 rings, how many agents of the ring hold
// each strategy. A score then needs a few counts per ring instead of a visit
// to every cell; an accepted change moves one agent between two counts in
// each of the 1,200 rings it lies on.

#include <cstdint>
#include <vector>

namespace quillmere {

class NeighbourCounts {
 public:
  // paddedCodes: the strategy codes (0 .. strategyCount - 1) of the padded grid.
  void Build(const std::uint8_t* paddedCodes, int strategyCount);

  // The agent at `position` changed from code `from` to code `to`.
  void Move(int position, unsigned from, unsigned to);

  // Counts by strategy code of the agents in ring d (1..24) around `position`.
  const std::uint8_t* Ring(int position, int d) const { return counts_.data() + RingIndex(position, d); }

  bool Built() const { return !counts_.empty(); }
  std::size_t Bytes() const { return counts_.capacity(); }

 private:
  static constexpr std::size_t kRings = 24;
  std::size_t RingIndex(int position, int d) const {
    return (static_cast<std::size_t>(position) * kRings + static_cast<std::size_t>(d - 1)) * stride_;
  }

  std::size_t stride_ = 0;            // strategyCount
  std::vector<std::uint8_t> counts_;  // [position][d - 1][code]; a ring holds at most 96 agents
};

}  // namespace quillmere
