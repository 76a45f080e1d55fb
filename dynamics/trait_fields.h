// SPDX-License-Identifier: MIT
#pragma once
// For every agent and trait, the weighted count of the 1s around it:
// A_t(x) = sum over the agents y within the radius of q_d(x, y) [trait t of y is 1].
// A trial's decision reads D of these (DecisionBound); an accepted change
// adds or removes its flipped traits' stencil q_d around the agent: for each
// row of the diamond (or the square) one contiguous run of the row, in a
// plane per trait, so an update's memory is 2R + 1 short runs whatever the side.

#include <atomic>
#include <cstdint>
#include <vector>

#include "dynamics/fetch_ahead.h"
#include "model/setting_values.h"

namespace quillmere {

class TraitFields {
 public:
  // Memory the sums of this world take.
  static std::uint64_t BytesFor(int side, int dimSize) {
    return static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(dimSize) *
           sizeof(std::int64_t);
  }

  // paddedCodes: the strategy codes of the grid with `radius` repeated rows
  // and columns on every side; q: the weights of rings 0..radius (q[0] = 0),
  // rings of the neighbourhood's shape. Costs side^2 x radius x DimSize
  // steps, not side^2 x radius^2: a minute on the largest tori, so it gives
  // up, unbuilt, once `stop` is true (looked at once a row).
  void Build(int side, int radius, Neighbourhood shape, int dimSize, const std::vector<std::int64_t>& q,
             const std::uint16_t* paddedCodes, const std::atomic<bool>& stop);

  // The agent at `position` now holds a 1 (`one`) or a 0 in trait bit `bit`.
  void Add(int bit, int position, bool one);

  std::int64_t At(int bit, int position) const {
    return planes_[static_cast<std::size_t>(bit) * cells_ + static_cast<std::size_t>(position)];
  }

  // Asks for the sums of the agent at `position` to be brought into the caches.
  void Prefetch(int dimSize, int position) const {
    for (int bit = 0; bit < dimSize; ++bit) {
      FetchAhead(planes_.data() + static_cast<std::size_t>(bit) * cells_ + static_cast<std::size_t>(position));
    }
  }

  bool Built() const { return !planes_.empty(); }
  void Clear() { planes_.clear(); }
  std::size_t Bytes() const { return (planes_.capacity() + stencil_.capacity()) * sizeof(std::int64_t); }

 private:
  // From this many agents (side 182) the sums outgrow the second-level cache.
  static constexpr std::size_t kFetchRowsCells = std::size_t{1} << 15;
  // Stencils of up to this many sums (16 KiB: radius 31) are fetched whole.
  static constexpr std::size_t kFetchAllCells = 2048;
  static constexpr int kCellsPerLine = 8;  // of a 64-byte cache line

  void Shape(int side, int radius, Neighbourhood shape, int dimSize, const std::vector<std::int64_t>& q);
  bool BuildPlane(int bit, const std::vector<std::int64_t>& q, const std::uint16_t* paddedCodes,
                  std::vector<std::int32_t>& sums, const std::atomic<bool>& stop);
  bool BuildSquarePlane(int bit, const std::vector<std::int64_t>& q, const std::uint16_t* paddedCodes,
                        std::vector<std::int32_t>& sums, const std::atomic<bool>& stop);
  // A row or column within the radius of the grid, brought back onto it.
  int Wrapped(int c) const { return c < 0 ? c + side_ : (c >= side_ ? c - side_ : c); }
  // Half the width of the stencil's row |dy|.
  int HalfRow(int dy) const { return shape_ == Neighbourhood::Square ? radius_ : radius_ - (dy < 0 ? -dy : dy); }

  int side_ = 0;
  int radius_ = 0;
  Neighbourhood shape_ = Neighbourhood::Diamond;
  std::size_t cells_ = 0;
  // Row |dy| of the diamond: q_(|dx| + |dy|) for dx = -(R - |dy|) .. R - |dy|;
  // of the square: q_max(|dx|, |dy|) for dx = -R .. R; rows packed.
  std::vector<std::int64_t> stencil_;
  std::vector<std::size_t> stencilRow_;
  std::vector<std::int64_t> planes_;  // [bit][position]
};

}  // namespace quillmere
