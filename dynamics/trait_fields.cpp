// SPDX-License-Identifier: MIT
#include "dynamics/trait_fields.h"

#include <cstdlib>

namespace quillmere {
namespace {

// Adds (or subtracts) `weights` to `count` values of `row` from `start`,
// wrapping at `side` (count <= side, so at most once).
void AddRun(std::int64_t* row, int side, int start, int count, const std::int64_t* weights, bool add) {
  const int first = start < 0 ? start + side : start;
  const int head = first + count <= side ? count : side - first;
  std::int64_t* __restrict out = row + first;
  if (add) {
    for (int i = 0; i < head; ++i) out[i] += weights[i];
    for (int i = head; i < count; ++i) row[i - head] += weights[i];
  } else {
    for (int i = 0; i < head; ++i) out[i] -= weights[i];
    for (int i = head; i < count; ++i) row[i - head] -= weights[i];
  }
}

}  // namespace

void TraitFields::Shape(int side, int radius, int dimSize, const std::vector<std::int64_t>& q) {
  side_ = side;
  radius_ = radius;
  cells_ = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  stencil_.clear();
  stencilRow_.assign(static_cast<std::size_t>(radius) + 1, 0);
  for (int dy = 0; dy <= radius; ++dy) {
    stencilRow_[static_cast<std::size_t>(dy)] = stencil_.size();
    const int half = radius - dy;
    for (int dx = -half; dx <= half; ++dx) stencil_.push_back(q[static_cast<std::size_t>(std::abs(dx) + dy)]);
  }
  planes_.assign(cells_ * static_cast<std::size_t>(dimSize), 0);
}

void TraitFields::Build(int side, int radius, int dimSize, const std::vector<std::int64_t>& q,
                        const std::uint16_t* paddedCodes, const std::atomic<bool>& stop) {
  Shape(side, radius, dimSize, q);
  std::vector<std::int32_t> sums;  // freed after the build
  for (int bit = 0; bit < dimSize; ++bit) {
    if (!BuildPlane(bit, q, paddedCodes, sums, stop)) return Clear();
  }
}

// In the coordinates u = r + c, v = r - c + P - 1 of the padded grid (side P)
// the diamond |dr| + |dc| <= d is the square |du|, |dv| <= d, so a table of
// corner sums over (u, v) counts the 1s of any diamond in four reads; the
// ring counts are differences of diamonds, and
//   A = sum_{d=1..R} q_d (C_d - C_(d-1)) = sum_{d=1..R} (q_d - q_(d+1)) C_d - q_1 C_0,
// with C_d the diamond counts and q_(R+1) = 0: exact integers, as the stencil sums.
bool TraitFields::BuildPlane(int bit, const std::vector<std::int64_t>& q, const std::uint16_t* paddedCodes,
                             std::vector<std::int32_t>& corner, const std::atomic<bool>& stop) {
  const int P = side_ + 2 * radius_;
  const auto width = static_cast<std::size_t>(2 * P);  // u, v in 0 .. 2P - 2, plus the zero row and column
  corner.assign(width * width, 0);
  std::int32_t* sums = corner.data();
  for (int r = 0; r < P; ++r) {
    for (int c = 0; c < P; ++c) {
      const unsigned code = paddedCodes[static_cast<std::size_t>(r) * static_cast<std::size_t>(P) + c];
      if (((code >> bit) & 1u) != 0) sums[static_cast<std::size_t>(r + c + 1) * width + (r - c + P)] = 1;
    }
  }
  for (std::size_t u = 1; u < width; ++u) {
    for (std::size_t v = 1; v < width; ++v) {
      sums[u * width + v] += sums[(u - 1) * width + v] + sums[u * width + v - 1] - sums[(u - 1) * width + v - 1];
    }
  }
  std::int64_t* plane = planes_.data() + static_cast<std::size_t>(bit) * cells_;
  for (int Y = 0; Y < side_; ++Y) {
    if (stop.load(std::memory_order_relaxed)) return false;
    for (int X = 0; X < side_; ++X) {
      const int r = Y + radius_;
      const int c = X + radius_;
      const int u = r + c;
      const int v = r - c + P - 1;
      auto diamond = [&](int d) {
        const std::size_t high = static_cast<std::size_t>(u + d + 1) * width;
        const std::size_t low = static_cast<std::size_t>(u - d) * width;
        const auto right = static_cast<std::size_t>(v + d + 1);
        const auto left = static_cast<std::size_t>(v - d);
        return static_cast<std::int64_t>(sums[high + right] - sums[low + right] - sums[high + left] + sums[low + left]);
      };
      std::int64_t value = -q[1] * diamond(0);
      for (int d = 1; d <= radius_; ++d) {
        const std::int64_t next = d < radius_ ? q[static_cast<std::size_t>(d) + 1] : 0;
        value += (q[static_cast<std::size_t>(d)] - next) * diamond(d);
      }
      plane[static_cast<std::size_t>(Y) * static_cast<std::size_t>(side_) + X] = value;
    }
  }
  return true;
}

void TraitFields::Add(int bit, int position, bool one) {
  const int X = position % side_;
  const int Y = position / side_;
  std::int64_t* plane = planes_.data() + static_cast<std::size_t>(bit) * cells_;
  // On a large torus the 2R + 1 rows lie far apart and each begins with a
  // wait for memory: they are asked for first, so the waits overlap. Every
  // line of a stencil that fits the first-level cache; of a larger one only
  // each row's start, the processor streaming on along the row by itself
  // (fetching it all would push the first rows out before they are used).
  if (cells_ >= kFetchRowsCells) {
    const int step = stencil_.size() <= kFetchAllCells ? kCellsPerLine : 2 * side_;
    for (int dy = -radius_; dy <= radius_; ++dy) {
      const std::int64_t* row = plane + static_cast<std::size_t>((Y + dy + side_) % side_) * side_;
      const int half = radius_ - std::abs(dy);
      for (int dx = -half; dx <= half; dx += step) FetchAhead<1>(row + (X + dx + side_) % side_);
    }
  }
  for (int dy = -radius_; dy <= radius_; ++dy) {
    int row = Y + dy;
    if (row < 0) row += side_;
    if (row >= side_) row -= side_;
    const int half = radius_ - std::abs(dy);
    AddRun(plane + static_cast<std::size_t>(row) * static_cast<std::size_t>(side_), side_, X - half, 2 * half + 1,
           stencil_.data() + stencilRow_[static_cast<std::size_t>(std::abs(dy))], one);
  }
}

}  // namespace quillmere
