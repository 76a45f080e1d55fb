/*
 * Computes one agent's score directly from the model: the first two overloads turn their settings
 * into ScoreTerms, and the last one walks the rings and sums the table entries.
 */
#include "dynamics/similarity.h"

#include "numeric/extended_sum.h"

namespace quillmere {
namespace {

int MatchCount(const TStrategy& a, const TStrategy& b, int dimSize) {
  int m = 0;
  for (int i = 1; i <= dimSize; ++i) m += a[i] == b[i] ? 1 : 0;
  return m;
}

}  // namespace

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem, int radius) {
  return Similarity(model, X, Y, reference, DistanceParOfItem(distanceParItem), radius);
}

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                  int radius) {
  const int side = model.World.Side();
  return Similarity(model, X, Y, reference,
                    MakeScoreTerms(distance, model.DimSize, radius > 0 ? radius : LargestRadius(side)));
}

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const ScoreTerms& terms) {
  const TStrategy& own = model.World(X, Y).Strategy;
  const int side = model.World.Side();
  // The reference enters only here; the cell terms below compare the agent's current strategy with
  // its neighbours.
  double total = terms.nb ? 0.0 : terms.self[MatchCount(own, reference, terms.dimSize)];
  ForEachRingCell(X, Y, terms.maxDistance, side, [&](int x, int y, int d) {
    // With DimSize 4, 3 matches at distance 2 and exponent 1 add 3 / 4 / 2 = 0.375.
    total = AddExtended(total, terms.cell[d][MatchCount(own, model.World(x, y).Strategy, terms.dimSize)]);
  });
  return total;
}

}  // namespace quillmere
