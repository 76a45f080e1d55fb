// SPDX-License-Identifier: MIT
#pragma once
// The score and the mutation trial written out plainly: every term formed in
// extended precision (long double on x86-64, see extended_value.h) and added
// to a double running total cell by cell, in ring order. The engine's fast
// scoring must reproduce these doubles bit for bit.

#include <cstdint>

#include "model/model_state.h"
#include "model/setting_values.h"

namespace quillmere::reference {

// The self divisor c = 0.84^e: repeated extended products, rounded once.
double SelfDivisor(int exponent);

// Score of the agent at (X, Y) against the trial's reference traits, over
// rings 1..radius of the world's torus (0: the largest its side allows).
double Similarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                  int radius = 0);
double Similarity(const Model& model, int X, int Y, const TStrategy& reference, int distanceParItem, int radius = 0);

// One agent's trial: DimSize draws, keep the flips only on a strict rise.
// Returns whether the change was kept.
bool TryMutation(Model& model, int X, int Y, double PMutation, const DistancePar& distance, int radius = 0);

// The same with the score of another space: score(model, X, Y, reference).
template <class Score>
bool TryMutationWith(Model& model, int X, int Y, double PMutation, const Score& score) {
  TAgent& agent = model.World(X, Y);
  const int dimSize = model.DimSize;
  const TStrategy reference = agent.Strategy;
  const double S0 = score(model, X, Y, reference);
  for (int i = 1; i <= dimSize; ++i) {
    if (model.Random.Real() < PMutation) agent.Strategy[i] = agent.Strategy[i] == 0 ? 1 : 0;
  }
  agent.Score = score(model, X, Y, reference);
  if (agent.Score > S0) return true;
  for (int i = 1; i <= dimSize; ++i) agent.Strategy[i] = reference[i];
  agent.Score = S0;
  return false;
}
bool TryMutation(Model& model, int X, int Y, double PMutation, int distanceParItem, int radius = 0);

}  // namespace quillmere::reference
