// SPDX-License-Identifier: MIT
#include "dynamics/ring_table.h"

#include "model/space.h"

namespace quillmere {

RingTable::RingTable(int side, int radius, Neighbourhood neighbourhood)
    : side_(side), radius_(radius), neighbourhood_(neighbourhood), padded_(side + 2 * radius) {
  offset_.reserve(static_cast<std::size_t>(RingStart(radius + 1, RingGrowth(neighbourhood))));
  // From the middle of the grid no ring cell wraps, so the visited cells give the offsets.
  const int middle = side / 2 + 1;
  ForEachRingCell(middle, middle, radius, side, neighbourhood, [&](int x, int y, int) {
    offset_.push_back(static_cast<std::int32_t>(PaddedIndexOf(x, y) - PaddedIndexOf(middle, middle)));
  });
  agentAt_.resize(static_cast<std::size_t>(PaddedCellCount()));
  for (int row = 0; row < padded_; ++row) {
    for (int column = 0; column < padded_; ++column) {
      const int X = Wrap(column - radius + 1, side);
      const int Y = Wrap(row - radius + 1, side);
      agentAt_[static_cast<std::size_t>(row) * static_cast<std::size_t>(padded_) + static_cast<std::size_t>(column)] =
          AgentAtCell(X, Y, side);
    }
  }
}

}  // namespace quillmere
