// SPDX-License-Identifier: MIT
#include "dynamics/decision_bound.h"

#include <bit>
#include <cmath>

namespace quillmere {
namespace {

constexpr double kUnit = 0x1p-53;  // u: the relative rounding of a double

}  // namespace

// Notation: D traits (1..10), n_d the most cells of ring d (4d on the
// diamond, 8d on the square, the largest ring d of a network's agents),
// n = sum_d n_d ring cells (2R(R+1) on the diamond), w_d and c the doubles
// the score divides by (w_d = d^e as e double products, inexact once d^e
// passes 2^53: the analysis takes w_d as formed, for any e), B = 1/c +
// sum_d n_d / w_d a bound on every real partial sum of a score (all terms
// are non-negative, and the largest score has every trait matching).
//
// 1. The exact total. Step k turns T into fl53(flext(T + t_k)), so
//    T_k = (T_{k-1} + t_k)(1 + e_k) with |e_k| <= 2^-64 + 2^-53 + 2^-117
//    < u (1 + 2^-10). A term t_k is its real value times (1 + h_k) with
//    |h_k| <= 2^-63 (1 + 2^-65): at most two extended roundings (m/D, exact
//    when D is a power of two, then / w_d); the self term's third rounding,
//    to double, is a step; the excess over 2^-63 is far inside the margin
//    below. The error of T_n then sums to at most
//    (n + 1) u (1 + 2^-10) Tmax + 2^-63 B, where Tmax bounds every computed
//    partial sum: Tmax <= B (1 + 2^-20) while (n + 1) u < 2^-21, which holds
//    for every radius a world allows (n < 2^22: fewer cells than the agents
//    of side 2,000). The same for S0 and S1, in any fixed order of the cells.
// 2. The estimate. q_d = round(fl(1/w_d) 2^K), so
//    |q_d 2^-K - 1/w_d| <= u / w_d + 2^-K / 2. Summed with weights
//    |n_d - 2a| <= n_d over rings and at most D flipped traits, then divided
//    by D: at most u B + 2^-K n / 2. The sum itself is exact in integers
//    (|sum| <= D full_ < 10 x 2^58 < 2^62); its conversion, the product by
//    scale_ (itself rounded once) and by 1/D's rounding cost at most
//    3.01 u B; the self part |F| selfUnit_ (two roundings in selfUnit_, one
//    in the product) 3.01 u / c;
//    the final subtraction u |estimate| <= 1.01 u B.
// So |estimate - (S1 - S0)| <= 2 (n + 1) u (1 + 2^-9) B + 2^-62 B
//                              + 9.1 u B + 2^-K n / 2,
// which the threshold rounds up (its own few roundings are far inside the
// 2^-20 margin). B is summed in doubles and raised by 2^-30 to stay above
// the real sum (R roundings of at most u each). An agent of fewer cells
// (on a network) has a smaller B and n: the bound holds for it too.
//
// With e = 0 and D a power of two (1, 2, 4, 8) every term is a multiple of
// 1/D, every sum is exact, q_d = 2^K exactly and the estimate, a multiple of
// 2^K below 2^(K + 53) times 2^-K / D, is the exact difference.
void DecisionBound::Form(const ScoreTerms& terms, const std::vector<double>& cellsOf) {
  const int radius = static_cast<int>(cellsOf.size()) - 1;
  const int dimSize = terms.dimSize;
  const double c = SelfDivisor(terms.exponent);
  double rings = 0.0;
  double cells = 0.0;
  for (int d = 1; d <= radius; ++d) {
    rings += cellsOf[static_cast<std::size_t>(d)] / DistanceWeight(d, terms.exponent);
    cells += cellsOf[static_cast<std::size_t>(d)];
  }
  rings *= 1.0 + 0x1p-30;
  const double bound = (rings + 1.0 / c) * (1.0 + 0x1p-30);
  // 2^K rings < 2^58: full_ fits with room for D terms of twice its size.
  // (No cells at all: a network without edges, where only the self term counts.)
  const int K = rings > 0.0 ? 57 - std::ilogb(rings) : 0;
  q_.assign(static_cast<std::size_t>(radius) + 1, 0);
  for (int d = 1; d <= radius; ++d) {
    q_[static_cast<std::size_t>(d)] = std::llround(std::ldexp(1.0 / DistanceWeight(d, terms.exponent), K));
  }
  full_ = FullSum([&](int d) { return static_cast<std::int64_t>(cellsOf[static_cast<std::size_t>(d)]); });
  scale_ = std::ldexp(1.0, -K) / dimSize;
  selfUnit_ = 1.0 / (dimSize * c);
  exact_ = terms.exponent == 0 && std::has_single_bit(static_cast<unsigned>(dimSize));
  if (exact_) {
    threshold_ = 0.0;
    return;
  }
  const double rounding = 2.0 * (cells + 1.0) * kUnit * (1.0 + 0x1p-9) * bound + 0x1p-62 * bound;
  const double estimate = 9.1 * kUnit * bound + std::ldexp(cells / 2.0, -K);
  threshold_ = (rounding + estimate) * (1.0 + 0x1p-20);
}

}  // namespace quillmere
