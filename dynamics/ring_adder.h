#pragma once
// Adds one ring of cell terms to a running total, exactly as cell-by-cell
// addition in scoring order would. Usually the ring is one integer sum of
// per-binade increments (from the ring's counts by match count); when that sum
// would carry the total out of its binade, the ring is walked from its nearer
// end to the one cell that does, that step is taken exactly, and the cells
// after it are summed again in the new binade.

#include <cstdint>

#include "dynamics/binade_table.h"
#include "dynamics/extended_sum.h"
#include "dynamics/match_counts.h"
#include "dynamics/ring_table.h"
#include "dynamics/score_terms.h"

namespace quillmere {

template <int kDimSize>
class RingAdder {
 public:
  using Counts = MatchCounts<kDimSize>;

  RingAdder(const std::uint8_t* centre, const std::int32_t* offset, const BinadeTable& binades, const ScoreTerms& terms)
      : centre_(centre), offset_(offset), binades_(binades), terms_(terms) {}

  // Match count of the ring cell with index i (scoring order) against `code`.
  int MatchesAt(int i, unsigned code) const { return kDimSize - kBitCount[(code ^ centre_[offset_[i]]) & 15u]; }

  // Adds ring d, whose cells hold byMatches[m] agents with m matches to `code`.
  void Add(int d, unsigned code, const Counts& byMatches, RunningTotal& total) const {
    if (!total.inTable) return AddCellByCell(d, code, RingStart(d), total);
    const BinadeStep* steps = binades_.Steps(total.binade, d);
    const std::uint64_t block = Sum(byMatches, steps);
    if (total.units + block < kUnitLimit) {
      total.units += block;
      return;
    }
    if (HasTie(byMatches, steps)) return AddCellByCell(d, code, RingStart(d), total);
    CrossInRing(d, code, byMatches, block, total);
  }

 private:
  static std::uint64_t Sum(const Counts& byMatches, const BinadeStep* steps) {
    std::uint64_t sum = 0;
    for (int m = 1; m <= kDimSize; ++m) sum += byMatches[m] * steps[m].blockIncrement;
    return sum;
  }

  static bool HasTie(const Counts& byMatches, const BinadeStep* steps) {
    for (int m = 1; m <= kDimSize; ++m) {
      if (byMatches[m] != 0 && steps[m].mask != ~std::uint64_t{0}) return true;
    }
    return false;
  }

  // The block of `block` units does not fit and no term ties: find the cell
  // that leaves the binade, walking from the end it is nearer to.
  void CrossInRing(int d, unsigned code, const Counts& byMatches, std::uint64_t block, RunningTotal& total) const {
    const BinadeStep* steps = binades_.Steps(total.binade, d);
    const std::uint64_t room = kUnitLimit - total.units;  // the crossing cell takes the prefix to room or more
    Counts rest = {};
    int crossing = 0;
    std::uint64_t before = 0;  // units of the cells before the crossing one
    if (room <= block / 2) {
      for (int m = 0; m <= kDimSize; ++m) rest[m] = byMatches[m];
      for (crossing = RingStart(d);; ++crossing) {
        const int m = MatchesAt(crossing, code);
        if (m == 0) continue;
        --rest[m];
        if (before + steps[m].increment >= room) break;
        before += steps[m].increment;
      }
    } else {
      std::uint64_t after = 0;
      for (crossing = RingStart(d + 1) - 1;; --crossing) {
        const int m = MatchesAt(crossing, code);
        if (m == 0) continue;
        before = block - after - steps[m].increment;
        if (before < room) break;
        after += steps[m].increment;
        ++rest[m];
      }
    }
    total.units += before;
    StepExactly(d, MatchesAt(crossing, code), total);
    AddRest(d, code, crossing + 1, rest, total);
  }

  // The cells from `first` to the ring's end, counted in `rest`.
  void AddRest(int d, unsigned code, int first, const Counts& rest, RunningTotal& total) const {
    if (total.inTable) {
      const std::uint64_t block = Sum(rest, binades_.Steps(total.binade, d));
      if (total.units + block < kUnitLimit) {
        total.units += block;
        return;
      }
    }
    AddCellByCell(d, code, first, total);
  }

  void AddCellByCell(int d, unsigned code, int first, RunningTotal& total) const {
    for (int i = first; i < RingStart(d + 1); ++i) {
      const int m = MatchesAt(i, code);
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

  void StepExactly(int d, int m, RunningTotal& total) const {
    total = RunningTotal::Of(AddExtended(total.Value(), terms_.cell[d][m]));
  }

  const std::uint8_t* centre_;
  const std::int32_t* offset_;
  const BinadeTable& binades_;
  const ScoreTerms& terms_;
};

}  // namespace quillmere
