#include "dynamics/neighbour_counts.h"

#include "dynamics/ring_table.h"

namespace quillmere {

void NeighbourCounts::Build(const std::uint8_t* paddedCodes, int strategyCount) {
  stride_ = static_cast<std::size_t>(strategyCount);
  counts_.assign(static_cast<std::size_t>(kAgentCount) * kRings * stride_, 0);
  const RingTable& rings = Rings();
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) {
      const std::uint8_t* centre = paddedCodes + PaddedIndexOf(X, Y);
      for (int d = 1; d <= kMaxRingDistance; ++d) {
        std::uint8_t* ring = counts_.data() + RingIndex(PositionOf(X, Y), d);
        for (int i = RingStart(d); i < RingStart(d + 1); ++i) ++ring[centre[rings.offset[i]]];
      }
    }
  }
}

void NeighbourCounts::Move(int position, unsigned from, unsigned to) {
  // Ring distance is symmetric: every agent in ring d of this one sees it in its own ring d.
  const RingTable& rings = Rings();
  const int X = position % kGridSize + 1;
  const int Y = position / kGridSize + 1;
  const int centre = PaddedIndexOf(X, Y);
  for (int d = 1; d <= kMaxRingDistance; ++d) {
    for (int i = RingStart(d); i < RingStart(d + 1); ++i) {
      std::uint8_t* ring = counts_.data() + RingIndex(rings.positionAt[centre + rings.offset[i]], d);
      --ring[from];
      ++ring[to];
    }
  }
}

}  // namespace quillmere
