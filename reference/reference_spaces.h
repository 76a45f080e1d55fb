// SPDX-License-Identifier: MIT
#pragma once
// The score over the other spaces, written out plainly as the score over the
// diamond's rings is (reference_score.h): the square's rings walked leg by
// leg, and a network's rings found from its edge list and walked in
// ascending agent number. Terms and sums as there, in extended precision.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/model_state.h"
#include "model/network.h"
#include "model/settings.h"

namespace quillmere::reference {

// Score of the agent at (X, Y) over the square's rings 1..radius of the world's torus.
double SquareSimilarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                        int radius);

// A network as the reference reads it: its edges as pairs of agent numbers (1-based).
struct EdgeList {
  std::int32_t agents = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
};
EdgeList EdgesOf(const Network& network);

// The number of edges on a shortest path from agent number `from` to every
// agent number (index 0 unused; -1 where there is no path).
std::vector<int> HopDistances(const EdgeList& network, std::int32_t from);

// The largest distance from any agent to one it can reach.
int LargestHopDistance(const EdgeList& network);

// Score of agent number `agentNo` over rings 1..radius of the network.
double NetworkSimilarity(const Model& model, const EdgeList& network, std::int32_t agentNo, const TStrategy& reference,
                         const DistancePar& distance, int radius);

// The score of the agent at (X, Y) against the trial's reference traits.
using Scorer = std::function<double(const Model& model, int X, int Y, const TStrategy& reference)>;

// The score of the settings' space (the diamond's, the square's or the
// network's rings), radius and distance parameter.
Scorer ScorerOf(const Settings& settings, const DistancePar& distance);

}  // namespace quillmere::reference
