// SPDX-License-Identifier: MIT
#pragma once
// Deciding a trial without the exact sums. A trial keeps its change only if
// S1 > S0, where both are totals of the exact arithmetic (extended terms, a
// double running total, fixed order). Their real-valued difference depends
// only on the flipped traits:
//
//   S1 - S0 = -|F| / (D c) + (1/D) sum over flipped traits t, rings d of (n_d - 2 a_t(d)) / w_d
//
// with n_d the cells of ring d (4d on the diamond, 8d on the square, an
// agent's own count on a network) and a_t(d) those agreeing with the
// agent's old trait t. So a
// fixed-point sum per agent and trait, A_t = sum_d q_d ones_t(d) with
// q_d ~ 2^K / w_d (TraitFields keeps them), gives an estimate in a few
// operations. DecisionBound holds q_d and a threshold that bounds, for every
// trial of the setting, how far the estimate can be from the difference of
// the exact totals; beyond it the sign is certain, within it the exact sums
// decide.

#include <cstdint>
#include <vector>

#include "dynamics/score_terms.h"
#include "dynamics/trial_site.h"

namespace quillmere {

class DecisionBound {
 public:
  // For rings 1..radius of a setting that is not "nb", ring d of at most
  // ringCells(d) cells.
  template <class RingCells>
  DecisionBound(const ScoreTerms& terms, int radius, RingCells&& ringCells) {
    std::vector<double> cells(static_cast<std::size_t>(radius) + 1, 0.0);
    for (int d = 1; d <= radius; ++d) cells[static_cast<std::size_t>(d)] = static_cast<double>(ringCells(d));
    Form(terms, cells);
  }
  // Rings of growth * d cells: the torus's.
  DecisionBound(const ScoreTerms& terms, int radius, int growth)
      : DecisionBound(terms, radius, [growth](int d) { return std::int64_t{growth} * d; }) {}

  // q_d (d = 0..radius, q_0 = 0): what a cell of ring d holding a 1 adds to A_t.
  const std::vector<std::int64_t>& Weights() const { return q_; }

  // The estimate of S1 - S0 for flips of `flipped` (a code mask) of an agent
  // holding `code`, from its sums A_t (fields[b][position]: trait bit b).
  template <class Fields>
  double Estimate(unsigned code, unsigned flipped, const Fields& fieldOf) const {
    return Estimate(code, flipped, fieldOf, full_);
  }
  // The same where `full` is the agent's own sum_d n_d q_d (FullSum).
  template <class Fields>
  double Estimate(unsigned code, unsigned flipped, const Fields& fieldOf, std::int64_t full) const {
    std::int64_t sum = 0;
    int count = 0;
    for (unsigned rest = flipped; rest != 0; rest &= rest - 1) {
      const int bit = __builtin_ctz(rest);
      const std::int64_t ones = fieldOf(bit);
      // Agreeing cells weigh `ones` when the old trait is 1, else full - ones.
      sum += ((code >> bit) & 1u) != 0 ? full - 2 * ones : 2 * ones - full;
      ++count;
    }
    return static_cast<double>(sum) * scale_ - static_cast<double>(count) * selfUnit_;
  }

  // Estimates above this are certainly gains, below its negative certainly
  // not; 0 where the estimate is the exact difference (ties then reject).
  double Threshold() const { return threshold_; }
  bool Exact() const { return exact_; }

  // Whether a trial of this estimate gains: as its sign says beyond the
  // threshold, else as exactGain() says (counted in `decisions`).
  template <class ExactGain>
  bool Decide(double estimate, DecisionCounts& decisions, ExactGain&& exactGain) const {
    if (estimate > threshold_) return true;
    if (estimate < -threshold_ || exact_) return false;
    ++decisions.exact;
    return exactGain();
  }

  // A_t when every ring cell holds a 1, for rings of ringCells(d) cells.
  template <class RingCells>
  std::int64_t FullSum(RingCells&& ringCells) const {
    std::int64_t full = 0;
    for (std::size_t d = 1; d < q_.size(); ++d) full += ringCells(static_cast<int>(d)) * q_[d];
    return full;
  }

 private:
  void Form(const ScoreTerms& terms, const std::vector<double>& cells);

  std::vector<std::int64_t> q_;
  std::int64_t full_ = 0;  // sum_d n_d q_d with the most cells ring d holds
  double scale_ = 0.0;     // 2^-K / D
  double selfUnit_ = 0.0;  // 1 / (D c)
  double threshold_ = 0.0;
  bool exact_ = false;
};

}  // namespace quillmere
