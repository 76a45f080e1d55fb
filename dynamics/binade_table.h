// SPDX-License-Identifier: MIT
#pragma once
// Adding score terms to a double total without leaving integers.
//
// While the total stays in one binade [2^k, 2^(k+1)) it is a whole number N of
// units 2^(k-52), N in [2^52, 2^53). Adding an extended term t rounds the sum
// twice: to extended precision, which in this binade is a grid of 1/2048 unit
// that N always lies on, and then to a whole unit. So t adds a whole number
// of units that depends on t and k alone, except when the first rounding
// lands exactly halfway between two units: then the sum goes to the even N.
// A run of terms without such a tie is one integer sum, in any order; the step
// that would carry the total out of its binade is taken exactly instead.

#include <cstdint>
#include <vector>

#include "dynamics/score_terms.h"

namespace quillmere {

inline constexpr int kLowestBinade = -24;  // far below any total after the first ring
// Totals of the " 0" item at radius 24 stay below 2^12: 1 + 2,400 cells of the square's rings.
inline constexpr int kHighestBinade = 11;
inline constexpr std::uint64_t kUnitLimit = std::uint64_t{1} << 53;

inline constexpr std::uint64_t kNoCrossing = ~std::uint64_t{0};

// One term's effect on a total in one binade.
struct BinadeStep {
  std::uint64_t increment = 0;  // units to add (on a tie, one more, and the mask clears bit 0)
  std::uint64_t mask = ~std::uint64_t{0};
  // For a sum that reaches the next binade: the term in 1/2048 units of the
  // next binade (its extended grid), or kNoCrossing where that does not apply.
  std::uint64_t crossing = kNoCrossing;
};

// A double total: as units of its binade when the table covers it, else as is.
struct RunningTotal {
  bool inTable = false;
  int binade = 0;
  std::uint64_t units = 0;
  double value = 0.0;

  static RunningTotal Of(double x);
  double Value() const;

  // Adds the term of `step` when the sum reaches the next binade, in integers;
  // false (total unchanged) where the step cannot be taken that way.
  bool StepAcross(const BinadeStep& step);
};

class BinadeTable {
 public:
  void Build(const ScoreTerms& terms);

  // The steps of ring d's terms in binade k, indexed by match count m.
  const BinadeStep* Steps(int binade, int d) const { return &steps_[Entry(binade, d)]; }

 private:
  static constexpr int kBinades = kHighestBinade - kLowestBinade + 1;
  std::size_t Entry(int binade, int d) const {
    return (static_cast<std::size_t>(binade - kLowestBinade) * rings_ + static_cast<std::size_t>(d)) * row_;
  }

  std::size_t rings_ = 0;          // ring distances 0..maxDistance
  std::size_t row_ = 1;            // match counts 0..DimSize
  std::vector<BinadeStep> steps_;  // [binade][d][m]
};

// The step of term t in binade k.
BinadeStep StepOf(Extended t, int binade);

}  // namespace quillmere
