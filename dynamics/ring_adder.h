// SPDX-License-Identifier: MIT
#pragma once
// Adds one ring of cell terms to a running total, exactly as cell-by-cell
// addition in scoring order: while the total stays in its binade each cell is
// an integer step of units (with ties to even), and the step that leaves the
// binade is taken exactly.

#include <array>
#include <cstdint>

#include "dynamics/binade_table.h"
#include "dynamics/score_terms.h"
#include "numeric/extended_sum.h"

namespace quillmere {

// The number of 1 bits of every code of up to ten traits (a table: no
// popcount instruction is assumed).
inline constexpr auto kBitCounts = [] {
  std::array<std::uint8_t, 1024> counts{};
  for (unsigned v = 1; v < counts.size(); ++v) counts[v] = static_cast<std::uint8_t>(counts[v / 2] + (v & 1u));
  return counts;
}();

template <int kDimSize>
class RingAdder {
 public:
  static constexpr unsigned kMask = (1u << kDimSize) - 1;

  // Codes are read at centre[offset] for each cell's offset: steps in the
  // torus's padded grid from the agent's place, or agent indices from the
  // first code.
  RingAdder(const std::uint16_t* centre, const BinadeTable& binades, const ScoreTerms& terms)
      : centre_(centre), binades_(binades), terms_(terms) {}

  // Adds the cells of ring d at offsets first..last - 1 one by one in that order.
  void AddCells(int d, const std::int32_t* first, const std::int32_t* last, unsigned code, RunningTotal& total) const {
    for (const std::int32_t* at = first; at != last; ++at) {
      const int m = kDimSize - kBitCounts[(code ^ centre_[*at]) & kMask];
      if (m == 0) continue;  // adding an exact zero leaves a double as it is
      if (total.inTable) {
        const BinadeStep& step = binades_.Steps(total.binade, d)[m];
        const std::uint64_t next = (total.units + step.increment) & step.mask;
        if (next < kUnitLimit) {
          total.units = next;
          continue;
        }
      }
      StepExactly(d, m, total);
    }
  }

 private:
  // The step whose sum leaves the binade (or starts outside the table).
  void StepExactly(int d, int m, RunningTotal& total) const {
    if (total.inTable && total.StepAcross(binades_.Steps(total.binade, d)[m])) return;
    total = RunningTotal::Of(AddExtended(total.Value(), terms_.cell[d][m]));
  }

  const std::uint16_t* centre_;
  const BinadeTable& binades_;
  const ScoreTerms& terms_;
};

}  // namespace quillmere
