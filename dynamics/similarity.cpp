#include "dynamics/similarity.h"

#include "dynamics/extended.h"

namespace quillmere {
namespace {

int MatchCount(const TStrategy& a, const TStrategy& b, int dimSize) {
  int m = 0;
  for (int i = 1; i <= dimSize; ++i) m += a[i] == b[i] ? 1 : 0;
  return m;
}

double Weight(int d, int exponent) {
  double w = 1.0;
  for (int i = 0; i < exponent; ++i) w *= d;
  return w;
}

}  // namespace

double SelfDivisor(int exponent) {
  if (exponent == 0) return 1.0;
  const Extended base = 0.84;
  Extended c = base;
  for (int i = 1; i < exponent; ++i) c *= base;
  return static_cast<double>(c);
}

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem) {
  const TStrategy& own = model.World(X, Y).Strategy;
  const int dimSize = model.DimSize;
  const bool nb = distanceParItem == static_cast<int>(DistanceParItem::Nb);
  const int exponent = nb ? 0 : distanceParItem - 1;

  double total = 0.0;
  int maxDistance = 1;
  if (!nb) {
    const Extended s = MatchCount(own, reference, dimSize);
    total = static_cast<double>(s / dimSize / SelfDivisor(exponent));
    maxDistance = kMaxRingDistance;
  }
  ForEachRingCell(X, Y, maxDistance, [&](int x, int y, int d) {
    const Extended m = MatchCount(own, model.World(x, y).Strategy, dimSize);
    const Extended term = m / dimSize / Extended{Weight(d, exponent)};
    total = static_cast<double>(Extended{total} + term);
  });
  return total;
}

}  // namespace quillmere
