/*
 * Tallies how many cells of each ring around an agent hold each code, and keeps those byte counts
 * current as codes change. Build counts from the padded codes and keeps a pointer to the ring
 * table, which must outlive later calls to Move. Move adjusts the counts alone, so it must hear of
 * each change exactly once.
 */
#include "dynamics/neighbour_counts.h"

namespace quillmere {

std::uint64_t NeighbourCounts::BytesFor(int side, int radius, int strategyCount) {
  return static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(radius) *
         static_cast<std::uint64_t>(strategyCount);
}

void NeighbourCounts::Build(const RingTable& rings, const std::uint8_t* paddedCodes, int strategyCount) {
  table_ = &rings;
  rings_ = static_cast<std::size_t>(rings.Radius());
  stride_ = static_cast<std::size_t>(strategyCount);
  counts_.assign(BytesFor(rings.Side(), rings.Radius(), strategyCount), 0);
  const std::int32_t* offset = rings.Offsets();
  for (int Y = 1; Y <= rings.Side(); ++Y) {
    for (int X = 1; X <= rings.Side(); ++X) {
      const std::uint8_t* centre = paddedCodes + rings.PaddedIndexOf(X, Y);
      for (int d = 1; d <= rings.Radius(); ++d) {
        // With radius 24 and 16 codes, ring 3 of position 2 starts at byte (2 * 24 + 2) * 16 =
        // 800.
        std::uint8_t* ring = counts_.data() + RingIndex(rings.PositionOf(X, Y), d);
        for (int i = RingStart(d); i < RingStart(d + 1); ++i) ++ring[centre[offset[i]]];
      }
    }
  }
}

void NeighbourCounts::Move(int position, unsigned from, unsigned to) {
  // Ring distance is symmetric: every agent in ring d of this one sees it in its own ring d.
  const RingTable& rings = *table_;
  const std::int32_t* offset = rings.Offsets();
  const int X = position % rings.Side() + 1;
  const int Y = position / rings.Side() + 1;
  const std::int64_t centre = rings.PaddedIndexOf(X, Y);
  for (int d = 1; d <= rings.Radius(); ++d) {
    for (int i = RingStart(d); i < RingStart(d + 1); ++i) {
      std::uint8_t* ring = counts_.data() + RingIndex(rings.PositionAt(centre + offset[i]), d);
      // `from` must be the code counted so far: a count already at 0 would wrap to 255.
      --ring[from];
      ++ring[to];
    }
  }
}

}  // namespace quillmere
