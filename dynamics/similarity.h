#pragma once
// The similarity score that every trial tries to raise: a self term for the
// traits the trial left unchanged, plus every agent within the radius (24 on
// the window's 50 x 50 torus; only the four adjacent ones with "nb"), each
// weighted by 1 / d^e.
//
// Every term is formed in extended precision and added to a double running
// total in a fixed ring order; near-ties between scores are decided by exactly
// that rounding, so neither the order nor the arithmetic may change.

#include "dynamics/score_terms.h"
#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere {

// Score of the agent at (X, Y) against the trial's reference traits, cell by
// cell, over rings 1..radius (0: the largest the world's side allows). The
// run scores with ScoreKernel, which gives the same doubles.
double Similarity(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem, int radius = 0);
double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                  int radius = 0);

// The same with terms formed beforehand (for the model's DimSize), for
// scoring many agents under one setting.
double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const ScoreTerms& terms);

// Calls visit(x, y, d) for every ring cell in scoring order, coordinates
// wrapped on a side x side torus (the window's unless given).
template <class Visit>
void ForEachRingCell(int X, int Y, int maxDistance, int gridSide, Visit&& visit) {
  static constexpr int kFirst[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  static constexpr int kStep[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int d = 1; d <= maxDistance; ++d) {
    for (int side = 0; side < 4; ++side) {
      for (int n = 0; n < d; ++n) {
        const int x = X + kFirst[side][0] * d + kStep[side][0] * n;
        const int y = Y + kFirst[side][1] * d + kStep[side][1] * n;
        visit(Wrap(x, gridSide), Wrap(y, gridSide), d);
      }
    }
  }
}

template <class Visit>
void ForEachRingCell(int X, int Y, int maxDistance, Visit&& visit) {
  ForEachRingCell(X, Y, maxDistance, kGridSize, visit);
}

}  // namespace quillmere
