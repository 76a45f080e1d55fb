// SPDX-License-Identifier: MIT
#include "dynamics/trait_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quillmere {
namespace {

// Two sums at a time: the compiler keeps its loops scalar at -O2 (they
// need a tail), and an update of a large stencil is two thousand sums.
using TwoSums = std::int64_t __attribute__((vector_size(16)));

template <bool kAdd>
void AddWeights(std::int64_t* out, const std::int64_t* weights, int count) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    TwoSums sums;
    TwoSums step;
    std::memcpy(&sums, out + i, sizeof sums);
    std::memcpy(&step, weights + i, sizeof step);
    sums = kAdd ? sums + step : sums - step;
    std::memcpy(out + i, &sums, sizeof sums);
  }
  for (; i < count; ++i) out[i] = kAdd ? out[i] + weights[i] : out[i] - weights[i];
}

// The same weights to two rows at once, each read once for both.
template <bool kAdd>
void AddWeightsTwice(std::int64_t* above, std::int64_t* below, const std::int64_t* weights, int count) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    TwoSums upper;
    TwoSums lower;
    TwoSums step;
    std::memcpy(&upper, above + i, sizeof upper);
    std::memcpy(&lower, below + i, sizeof lower);
    std::memcpy(&step, weights + i, sizeof step);
    upper = kAdd ? upper + step : upper - step;
    lower = kAdd ? lower + step : lower - step;
    std::memcpy(above + i, &upper, sizeof upper);
    std::memcpy(below + i, &lower, sizeof lower);
  }
  for (; i < count; ++i) {
    above[i] = kAdd ? above[i] + weights[i] : above[i] - weights[i];
    below[i] = kAdd ? below[i] + weights[i] : below[i] - weights[i];
  }
}

// Adds (or subtracts) `weights` to `count` values of `row` from `start`,
// wrapping at `side` (count <= side, so at most once).
void AddRun(std::int64_t* row, int side, int start, int count, const std::int64_t* weights, bool add) {
  const int first = start < 0 ? start + side : start;
  const int head = first + count <= side ? count : side - first;
  if (add) {
    AddWeights<true>(row + first, weights, head);
    AddWeights<true>(row, weights + head, count - head);
  } else {
    AddWeights<false>(row + first, weights, head);
    AddWeights<false>(row, weights + head, count - head);
  }
}

// The same to the same columns of two rows.
void AddRunTwice(std::int64_t* above, std::int64_t* below, int side, int start, int count, const std::int64_t* weights,
                 bool add) {
  const int first = start < 0 ? start + side : start;
  const int head = first + count <= side ? count : side - first;
  if (add) {
    AddWeightsTwice<true>(above + first, below + first, weights, head);
    AddWeightsTwice<true>(above, below, weights + head, count - head);
  } else {
    AddWeightsTwice<false>(above + first, below + first, weights, head);
    AddWeightsTwice<false>(above, below, weights + head, count - head);
  }
}

// A from the 1s within each distance d = 0..R, count(d) (diamonds or squares):
//   A = sum_{d=1..R} q_d (C_d - C_(d-1)) = sum_{d=1..R} (q_d - q_(d+1)) C_d - q_1 C_0,
// with q_(R+1) = 0: exact integers, as the stencil sums.
template <class Count>
std::int64_t FromCounts(const std::vector<std::int64_t>& q, int radius, const Count& count) {
  std::int64_t value = -q[1] * count(0);
  for (int d = 1; d <= radius; ++d) {
    const std::int64_t next = d < radius ? q[static_cast<std::size_t>(d) + 1] : 0;
    value += (q[static_cast<std::size_t>(d)] - next) * count(d);
  }
  return value;
}

// The 1s of the box |di|, |dj| <= d around (i, j), from a table of corner
// sums `width` wide (entry (i, j) the 1s above and left of it).
std::int64_t BoxCount(const std::int32_t* sums, std::size_t width, int i, int j, int d) {
  const std::size_t high = static_cast<std::size_t>(i + d + 1) * width;
  const std::size_t low = static_cast<std::size_t>(i - d) * width;
  const auto right = static_cast<std::size_t>(j + d + 1);
  const auto left = static_cast<std::size_t>(j - d);
  return static_cast<std::int64_t>(sums[high + right] - sums[low + right] - sums[high + left] + sums[low + left]);
}

// Every agent's A from the boxes around where boxAt(X, Y) puts it in the
// table; false, unfilled, once `stop` is true (looked at once a row).
template <class BoxAt>
bool FillPlane(std::int64_t* plane, int side, int radius, const std::vector<std::int64_t>& q, const std::int32_t* sums,
               std::size_t width, const std::atomic<bool>& stop, const BoxAt& boxAt) {
  for (int Y = 0; Y < side; ++Y) {
    if (stop.load(std::memory_order_relaxed)) return false;
    for (int X = 0; X < side; ++X) {
      const std::pair<int, int> box = boxAt(X, Y);
      plane[static_cast<std::size_t>(Y) * static_cast<std::size_t>(side) + X] =
          FromCounts(q, radius, [&](int d) { return BoxCount(sums, width, box.first, box.second, d); });
    }
  }
  return true;
}

}  // namespace

void TraitFields::Shape(int side, int radius, Neighbourhood shape, int dimSize, const std::vector<std::int64_t>& q) {
  side_ = side;
  radius_ = radius;
  shape_ = shape;
  cells_ = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  stencil_.clear();
  stencilRow_.assign(static_cast<std::size_t>(radius) + 1, 0);
  for (int dy = 0; dy <= radius; ++dy) {
    stencilRow_[static_cast<std::size_t>(dy)] = stencil_.size();
    const int half = HalfRow(dy);
    for (int dx = -half; dx <= half; ++dx) {
      const int d = shape == Neighbourhood::Square ? std::max(std::abs(dx), dy) : std::abs(dx) + dy;
      stencil_.push_back(q[static_cast<std::size_t>(d)]);
    }
  }
  planes_.assign(cells_ * static_cast<std::size_t>(dimSize), 0);
}

void TraitFields::Build(int side, int radius, Neighbourhood shape, int dimSize, const std::vector<std::int64_t>& q,
                        const std::uint16_t* paddedCodes, const std::atomic<bool>& stop) {
  Shape(side, radius, shape, dimSize, q);
  std::vector<std::int32_t> sums;  // freed after the build
  for (int bit = 0; bit < dimSize; ++bit) {
    const bool built = shape == Neighbourhood::Square ? BuildSquarePlane(bit, q, paddedCodes, sums, stop)
                                                      : BuildPlane(bit, q, paddedCodes, sums, stop);
    if (!built) return Clear();
  }
}

// In the coordinates u = r + c, v = r - c + P - 1 of the padded grid (side P)
// the diamond |dr| + |dc| <= d is the square |du|, |dv| <= d, so a table of
// corner sums over (u, v) counts the 1s of any diamond in four reads; the
// ring counts are differences of diamonds (FromCounts).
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
  return FillPlane(plane, side_, radius_, q, sums, width, stop, [&](int X, int Y) {
    const int r = Y + radius_;
    const int c = X + radius_;
    return std::pair{r + c, r - c + P - 1};
  });
}

// The square |dr|, |dc| <= d needs no turn of the grid: a table of corner
// sums over the padded grid itself counts the 1s of any square in four
// reads.
bool TraitFields::BuildSquarePlane(int bit, const std::vector<std::int64_t>& q, const std::uint16_t* paddedCodes,
                                   std::vector<std::int32_t>& corner, const std::atomic<bool>& stop) {
  const int P = side_ + 2 * radius_;
  const auto width = static_cast<std::size_t>(P + 1);  // rows and columns 0..P - 1, plus the zero row and column
  corner.assign(width * width, 0);
  std::int32_t* sums = corner.data();
  for (std::size_t r = 1; r < width; ++r) {
    const std::uint16_t* codes = paddedCodes + (r - 1) * static_cast<std::size_t>(P);
    for (std::size_t c = 1; c < width; ++c) {
      const std::int32_t one = ((codes[c - 1] >> bit) & 1u) != 0 ? 1 : 0;
      sums[r * width + c] = one + sums[(r - 1) * width + c] + sums[r * width + c - 1] - sums[(r - 1) * width + c - 1];
    }
  }
  std::int64_t* plane = planes_.data() + static_cast<std::size_t>(bit) * cells_;
  return FillPlane(plane, side_, radius_, q, sums, width, stop, [&](int X, int Y) {
    return std::pair{Y + radius_, X + radius_};
  });
}

void TraitFields::Add(int bit, int position, bool one) {
  const int X = position % side_;
  const int Y = position / side_;
  std::int64_t* plane = planes_.data() + static_cast<std::size_t>(bit) * cells_;
  // On a large torus the 2R + 1 rows lie far apart and each begins with a
  // wait for memory: they are asked for first, so the waits overlap. Every
  // line of a diamond that fits the first-level cache; of a larger one, and
  // of a square (its rows all 2R + 1 long), only each row's start, the
  // processor streaming on along the row by itself (fetching it all would
  // push the first rows out before they are used).
  if (cells_ >= kFetchRowsCells) {
    const bool all = shape_ == Neighbourhood::Diamond && stencil_.size() <= kFetchAllCells;
    const int step = all ? kCellsPerLine : 2 * side_;
    for (int dy = -radius_; dy <= radius_; ++dy) {
      const std::int64_t* row = plane + static_cast<std::size_t>(Wrapped(Y + dy)) * side_;
      const int half = HalfRow(dy);
      for (int dx = -half; dx <= half; dx += step) FetchAhead<1>(row + Wrapped(X + dx));
    }
  }
  // Rows Y - dy and Y + dy take the same weights over the same columns: one
  // pass adds both.
  const auto rowAt = [&](int dy) { return plane + static_cast<std::size_t>(Wrapped(Y + dy)) * side_; };
  AddRun(rowAt(0), side_, X - HalfRow(0), 2 * HalfRow(0) + 1, stencil_.data(), one);
  for (int dy = 1; dy <= radius_; ++dy) {
    const int half = HalfRow(dy);
    AddRunTwice(rowAt(-dy), rowAt(dy), side_, X - half, 2 * half + 1,
                stencil_.data() + stencilRow_[static_cast<std::size_t>(dy)], one);
  }
}

}  // namespace quillmere
