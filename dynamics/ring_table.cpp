#include "dynamics/ring_table.h"

#include "dynamics/similarity.h"

namespace quillmere {
namespace {

RingTable BuildRings() {
  RingTable table{};
  // From the middle of the grid no ring cell wraps, so the visited cells give the offsets.
  constexpr int kMiddle = kGridSize / 2;
  int index = 0;
  ForEachRingCell(kMiddle, kMiddle, kMaxRingDistance, [&](int x, int y, int) {
    table.offset[index++] = PaddedIndexOf(x, y) - PaddedIndexOf(kMiddle, kMiddle);
  });
  for (int row = 0; row < kPaddedSize; ++row) {
    for (int column = 0; column < kPaddedSize; ++column) {
      const int X = Wrap(column - kRingPad + 1);
      const int Y = Wrap(row - kRingPad + 1);
      table.positionAt[row * kPaddedSize + column] = static_cast<std::int16_t>(PositionOf(X, Y));
    }
  }
  return table;
}

}  // namespace

const RingTable& Rings() {
  static const RingTable table = BuildRings();
  return table;
}

}  // namespace quillmere
