// SPDX-License-Identifier: MIT
#include "dynamics/score_terms.h"

namespace quillmere {
namespace {

// m / DimSize rounded to extended precision (exact when DimSize is a power of
// two), then divided by a double and rounded again: two steps, as the score
// defines its terms.
Extended Term(int matches, int dimSize, double divisor) {
  const Extended share = ExtendedQuotient(static_cast<std::uint64_t>(matches), static_cast<std::uint64_t>(dimSize), 0);
  return ExtendedDivide(share, divisor);
}

}  // namespace

double DistanceWeight(int d, int exponent) {
  double w = 1.0;
  for (int i = 0; i < exponent; ++i) w *= d;
  return w;
}

double SelfDivisor(int exponent) {
  const Extended base = ToExtended(0.84);
  Extended c = ToExtended(1.0);
  for (int i = 0; i < exponent; ++i) c = ExtendedProduct(c, base);
  return ToDouble(c);
}

ScoreTerms MakeScoreTerms(const DistancePar& distance, int dimSize, int radius) {
  ScoreTerms terms;
  terms.dimSize = dimSize;
  terms.nb = distance.nb;
  terms.exponent = terms.nb ? 0 : distance.exponent;
  terms.maxDistance = terms.nb ? 1 : radius;
  terms.cell.assign(static_cast<std::size_t>(terms.maxDistance) + 1, {});
  if (!terms.nb) {
    const double c = SelfDivisor(terms.exponent);
    for (int s = 0; s <= dimSize; ++s) terms.self[s] = ToDouble(Term(s, dimSize, c));
  }
  for (int d = 1; d <= terms.maxDistance; ++d) {
    const double w = DistanceWeight(d, terms.exponent);
    auto& byMatches = terms.cell[static_cast<std::size_t>(d)];
    for (int m = 0; m <= dimSize; ++m) byMatches[static_cast<std::size_t>(m)] = Term(m, dimSize, w);
  }
  return terms;
}

}  // namespace quillmere
