// SPDX-License-Identifier: MIT
#include "reference/reference_score.h"

#include "reference/extended_value.h"
#include "reference/reference_terms.h"

namespace quillmere::reference {
namespace {

using Extended = ExtendedValue;

// DistancePar as the window's choice gives it: item 0 is "nb", item i the exponent i - 1.
DistancePar DistanceOfIndex(int distanceParItem) {
  return distanceParItem == 0 ? DistancePar::Nb() : DistancePar::Exponent(distanceParItem - 1);
}

}  // namespace

// The product starts with one factor in c, so the loop adds exponent - 1 more; exponent 2 gives
// one multiplication. Exponent 0 is answered apart because c would already be 0.84.
double SelfDivisor(int exponent) {
  if (exponent == 0) return 1.0;
  const Extended base = 0.84;
  Extended c = base;
  for (int i = 1; i < exponent; ++i) c *= base;
  return static_cast<double>(c);
}

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                  int radius) {
  // Each side of ring d: its first cell as a multiple of d, and its step.
  static constexpr int kFirst[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  // Each side has d cells and leaves its end corner to the next side, so a ring has 4d cells, none
  // repeated. For d = 2 the first side visits offsets (-2, 0) and (-1, 1), and the next starts at
  // (0, 2).
  static constexpr int kStep[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  const TStrategy& own = model.World(X, Y).Strategy;
  const int dimSize = model.DimSize;
  const bool nb = distance.nb;
  const int exponent = nb ? 0 : distance.exponent;
  const int gridSide = model.World.Side();

  double total = 0.0;
  int maxDistance = 1;
  if (!nb) {
    // s is extended, so the division by dimSize keeps its fraction. With "nb" this self term is
    // skipped and only ring 1 counts, at weight 1.
    const Extended s = MatchCount(own, reference, dimSize);
    total = static_cast<double>(s / dimSize / SelfDivisor(exponent));
    // A side of 50 gives 24, which stops a ring from meeting itself around the torus.
    maxDistance = radius > 0 ? radius : (gridSide - 1) / 2;
  }
  for (int d = 1; d <= maxDistance; ++d) {
    for (int side = 0; side < 4; ++side) {
      for (int n = 0; n < d; ++n) {
        const int x = WrapCoordinate(X + kFirst[side][0] * d + kStep[side][0] * n, gridSide);
        const int y = WrapCoordinate(Y + kFirst[side][1] * d + kStep[side][1] * n, gridSide);
        const Extended m = MatchCount(own, model.World(x, y).Strategy, dimSize);
        const Extended term = m / dimSize / Extended{Weight(d, exponent)};
        // The total is rounded to double after every cell, so visiting the cells in another order
        // could change the last bits.
        total = static_cast<double>(Extended{total} + term);
      }
    }
  }
  return total;
}

double Similarity(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem, int radius) {
  return Similarity(model, X, Y, reference, DistanceOfIndex(distanceParItem), radius);
}

bool TryMutation(Model& model, int X, int Y, double PMutation, const DistancePar& distance, int radius) {
  // Capturing by reference is enough, as the score is called only before this call returns.
  return TryMutationWith(model, X, Y, PMutation, [&](const Model& m, int x, int y, const TStrategy& reference) {
    return Similarity(m, x, y, reference, distance, radius);
  });
}

bool TryMutation(Model& model, int X, int Y, double PMutation, int distanceParItem, int radius) {
  return TryMutation(model, X, Y, PMutation, DistanceOfIndex(distanceParItem), radius);
}

}  // namespace quillmere::reference
