#pragma once
// Adds one ring of cell terms to a running total, exactly as cell-by-cell
// addition in scoring order would. Usually the ring is one integer sum of
// per-binade increments (from the ring's counts by match count); when that sum
// would carry the total out of its binade, the ring is walked from its nearer
// end to the one cell that does, that step is taken exactly, and the cells
// after it are summed again in the new binade.

#include <cstdint>

#include "dynamics/binade_table.h"
#include "dynamics/match_counts.h"
#include "dynamics/ring_table.h"
#include "dynamics/score_terms.h"
#include "numeric/extended_sum.h"

namespace quillmere {

template <int kDimSize>
class RingAdder {
 public:
  using Counts = MatchCounts<kDimSize>;

  RingAdder(const std::uint8_t* centre, const std::int32_t* offset, const BinadeTable& binades, const ScoreTerms& terms)
      : centre_(centre), offset_(offset), binades_(binades), terms_(terms) {}

  // The traits in which the ring cell with index i (scoring order) differs from `code`, as a code.
  unsigned XorAt(int i, unsigned code) const { return (code ^ centre_[offset_[i]]) & ((1u << kDimSize) - 1); }

  // Match count of the ring cell with index i against `code`.
  int MatchesAt(int i, unsigned code) const { return kDimSize - kBitCount[XorAt(i, code)]; }

  // Adds ring d cell by cell in scoring order, from its first cell.
  void AddRing(int d, unsigned code, RunningTotal& total) const { AddCellByCell(d, code, RingStart(d), total); }

  // Adds ring d, whose cells hold byMatches[m] agents with m matches to `code`.
  void Add(int d, unsigned code, const Counts& byMatches, RunningTotal& total) const {
    if (!total.inTable) return AddCellByCell(d, code, RingStart(d), total);
    const BinadeStep* steps = binades_.Steps(total.binade, d);
    const std::uint64_t block = WeightedSum<kDimSize>(byMatches, binades_.Blocks(total) + d * BinadeTable::kRow);
    if (total.units + block < kUnitLimit) {
      total.units += block;
      return;
    }
    if (HasTie(byMatches, steps)) return AddCellByCell(d, code, RingStart(d), total);
    CrossInRing(d, code, byMatches, block, total);
  }

 private:
  static bool HasTie(const Counts& byMatches, const BinadeStep* steps) {
    for (int m = 1; m <= kDimSize; ++m) {
      if (byMatches[m] != 0 && steps[m].mask != ~std::uint64_t{0}) return true;
    }
    return false;
  }

  // The block of `block` units does not fit and no term ties: find the cell
  // that leaves the binade, walking from the end it is nearer to, and sum
  // the cells after it in the next binade on the way.
  void CrossInRing(int d, unsigned code, const Counts& byMatches, std::uint64_t block, RunningTotal& total) const {
    const int binade = total.binade;
    const bool nextInTable = binade < kHighestBinade;
    const BinadeStep* steps = binades_.Steps(binade, d);
    const int nextBinade = nextInTable ? binade + 1 : binade;
    const BinadeStep* nextSteps = binades_.Steps(nextBinade, d);
    std::uint64_t here[1u << kDimSize];  // increments in this binade, by the xor of the codes
    std::uint64_t next[1u << kDimSize];  // block increments in the next binade
    for (unsigned x = 0; x < (1u << kDimSize); ++x) {
      here[x] = steps[kDimSize - kBitCount[x]].increment;
      next[x] = nextSteps[kDimSize - kBitCount[x]].blockIncrement;
    }
    const std::uint64_t room = kUnitLimit - total.units;  // the crossing cell takes the prefix to room or more
    int crossing = 0;
    std::uint64_t before = 0;    // units of the cells before the crossing one
    std::uint64_t restNext = 0;  // next-binade units of the cells after it
    if (room <= block / 2) {
      std::uint64_t beforeNext = 0;
      unsigned x = 0;
      for (crossing = RingStart(d);; ++crossing) {
        x = XorAt(crossing, code);
        if (before + here[x] >= room) break;
        before += here[x];
        beforeNext += next[x];
      }
      restNext =
          WeightedSum<kDimSize>(byMatches, binades_.Blocks(nextBinade) + d * BinadeTable::kRow) - beforeNext - next[x];
    } else {
      std::uint64_t after = 0;
      for (crossing = RingStart(d + 1) - 1;; --crossing) {
        const unsigned x = XorAt(crossing, code);
        before = block - after - here[x];
        if (before < room) break;
        after += here[x];
        restNext += next[x];
      }
    }
    total.units += before;
    StepExactly(d, kDimSize - kBitCount[XorAt(crossing, code)], total);
    if (nextInTable && total.inTable && total.binade == binade + 1 && total.units + restNext < kUnitLimit) {
      total.units += restNext;
      return;
    }
    AddCellByCell(d, code, crossing + 1, total);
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

  // The step whose sum leaves the binade (or starts outside the table).
  void StepExactly(int d, int m, RunningTotal& total) const {
    if (total.inTable && total.StepAcross(binades_.Steps(total.binade, d)[m])) return;
    total = RunningTotal::Of(AddExtended(total.Value(), terms_.cell[d][m]));
  }

  const std::uint8_t* centre_;
  const std::int32_t* offset_;
  const BinadeTable& binades_;
  const ScoreTerms& terms_;
};

}  // namespace quillmere
