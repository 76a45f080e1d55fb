// SPDX-License-Identifier: MIT
#pragma once
// Spatial correlation of a population: for each distance r, the share of
// agent pairs r apart holding the same strategy, C(r), and the mean share of
// traits such pairs hold in common; the share C(inf) the census alone would
// give; and a correlation length.
//
// Distance is the score's: |dx| + |dy| with wrap-around, the rings the score
// walks. r runs from 1 to at most LargestRadius(side), where the 4r cells of
// a ring are distinct and each is exactly r away on the torus, so every
// ordered pair at torus distance r counts once.
//
// How it is counted: each trait is a bit plane, a row of the torus packed
// into 64-bit words. For every offset (dx, dy) of the rings, the plane rows
// are compared with the rows dy below, rotated by dx: pairs differ in trait k
// where the XOR of the planes is set, and in strategy where the OR of those
// XORs is; popcounts give the counts. Offsets d and -d pair the same agents,
// so half the offsets are visited. The work is DimSize x R(R+1) x side x
// words per row, exact integer counts, 64 pairs per operation, and serves any
// number of strategies (DimSize planes, not 2^DimSize). Ring counting by
// prefix sums over diamonds costs an indexed lookup per agent and distance
// and a table per strategy; an FFT over the torus would need a transform per
// strategy (1,024 at DimSize 10), mixed radices for sides such as 50, and
// would round what is a count of pairs.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/model_state.h"

namespace quillmere {

struct SpatialCorrelation {
  std::vector<double> sameStrategy;  // [r - 1]: C(r), r = 1..R
  std::vector<double> traitOverlap;  // [r - 1]: mean share of the DimSize traits held in common at distance r
  double censusShare = 0.0;          // C(inf): sum over strategies of (agents holding it / agents)^2
  // The smallest r at which C(r) - C(inf) falls below (C(1) - C(inf)) / e.
  // 0 when C(1) <= C(inf) (neighbours agree no more than strangers: a
  // uniform, random or alternating world) or when no distance is measured;
  // empty when it stays above up to R (longer than measured).
  std::optional<std::int32_t> length;
};

// The correlation length of C(1..R) against C(inf), as defined above.
std::optional<std::int32_t> CorrelationLength(const std::vector<double>& sameStrategy, double censusShare);

// Measures populations; keeps its bit planes between calls, so that
// measuring after every round costs no allocations.
class CorrelationCounter {
 public:
  // Distances 1..maxDistance; 0 (or more than the side allows) for up to
  // LargestRadius(side): 24 on the window's torus.
  SpatialCorrelation Measure(const Model& model, int maxDistance = 0);

  // The same for strategy codes (number - 1; trait 1 the highest of dimSize
  // bits) laid out row by row on a side x side torus.
  SpatialCorrelation Measure(const std::vector<std::uint16_t>& codes, int side, int dimSize, int maxDistance = 0);

 private:
  void Resize(int side, int dimSize);
  void SetBit(int trait, int row, int column);
  // Rows of every plane rotated by dx columns (column x takes column x + dx).
  void Rotate(int dx, std::vector<std::uint64_t>& into) const;
  SpatialCorrelation Count(int maxDistance);

  int side_ = 0;
  int dimSize_ = 0;
  int words_ = 0;                       // 64-bit words per row
  std::vector<std::uint64_t> doubled_;  // [trait][row][2 x words + 1]: each row twice, end to end
  std::vector<std::uint64_t> planes_;   // [trait][row][word]
  std::vector<std::uint64_t> rotated_;  // the same, rotated
  std::vector<std::int64_t> census_;    // agents per strategy code
};

}  // namespace quillmere
