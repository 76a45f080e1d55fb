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

void TraitFields::Add(int bit, int position, bool one) {
  const int X = position % side_;
  const int Y = position / side_;
  std::int64_t* plane = planes_.data() + static_cast<std::size_t>(bit) * cells_;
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
