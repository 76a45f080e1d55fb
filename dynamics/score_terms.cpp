#include "dynamics/score_terms.h"

#include <cmath>

#include "model/settings.h"

namespace quillmere {
namespace {

std::uint64_t Weight(int d, int exponent) {
  std::uint64_t w = 1;
  for (int i = 0; i < exponent; ++i) w *= static_cast<std::uint64_t>(d);
  return w;
}

// (s / dimSize) / c in extended precision, then rounded to double.
double SelfTerm(int s, int dimSize, double c) {
  int cExponent = 0;
  const double cFraction = std::frexp(c, &cExponent);
  const auto cSignificand = static_cast<std::uint64_t>(std::ldexp(cFraction, 53));
  const Extended term = ExtendedQuotient(static_cast<std::uint64_t>(s),
                                         static_cast<std::uint64_t>(dimSize) * cSignificand, 53 - cExponent);
  return ToDouble(term);
}

}  // namespace

double SelfDivisor(int exponent) {
  const Extended base = ToExtended(0.84);
  Extended c = ToExtended(1.0);
  for (int i = 0; i < exponent; ++i) c = ExtendedProduct(c, base);
  return ToDouble(c);
}

ScoreTerms MakeScoreTerms(int distanceParItem, int dimSize, int radius) {
  ScoreTerms terms;
  terms.dimSize = dimSize;
  terms.nb = distanceParItem == static_cast<int>(DistanceParItem::Nb);
  terms.exponent = terms.nb ? 0 : distanceParItem - 1;
  terms.maxDistance = terms.nb ? 1 : radius;
  terms.cell.assign(static_cast<std::size_t>(terms.maxDistance) + 1, {});
  if (!terms.nb) {
    const double c = SelfDivisor(terms.exponent);
    for (int s = 0; s <= dimSize; ++s) terms.self[s] = SelfTerm(s, dimSize, c);
  }
  for (int d = 1; d <= terms.maxDistance; ++d) {
    const std::uint64_t divisor = static_cast<std::uint64_t>(dimSize) * Weight(d, terms.exponent);
    auto& byMatches = terms.cell[static_cast<std::size_t>(d)];
    for (int m = 0; m <= dimSize; ++m) {
      byMatches[static_cast<std::size_t>(m)] = ExtendedQuotient(static_cast<std::uint64_t>(m), divisor, 0);
    }
  }
  return terms;
}

}  // namespace quillmere
