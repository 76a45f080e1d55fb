// SPDX-License-Identifier: MIT
#include "reference/reference_spaces.h"

#include <memory>

#include "reference/extended_value.h"
#include "reference/reference_score.h"
#include "reference/reference_terms.h"

namespace quillmere::reference {
namespace {

using Extended = ExtendedValue;

// The self term that starts the total: 0 with "nb".
double SelfTerm(const TStrategy& own, const TStrategy& reference, int dimSize, const DistancePar& distance) {
  // No division is needed here: "nb" leaves the agent's own match out.
  if (distance.nb) return 0.0;
  const Extended s = MatchCount(own, reference, dimSize);
  return static_cast<double>(s / dimSize / SelfDivisor(distance.exponent));
}

// The total with the term of one agent at distance d added.
double AddTerm(double total, const TStrategy& own, const TStrategy& other, int dimSize, int d, int exponent) {
  const Extended m = MatchCount(own, other, dimSize);
  const Extended term = m / dimSize / Extended{Weight(d, exponent)};
  return static_cast<double>(Extended{total} + term);
}

}  // namespace

double SquareSimilarity(const Model& model, int X, int Y, const TStrategy& reference, const DistancePar& distance,
                        int radius) {
  const TStrategy& own = model.World(X, Y).Strategy;
  const int dimSize = model.DimSize;
  const int exponent = distance.nb ? 0 : distance.exponent;
  const int gridSide = model.World.Side();
  // A radius of 0 is not expanded here and leaves only the self term; ScorerOf works out the
  // largest radius beforehand.
  const int maxDistance = distance.nb ? 1 : radius;
  double total = SelfTerm(own, reference, dimSize, distance);
  const auto add = [&](int x, int y, int d) {
    // WrapCoordinate wraps once only, so d must not exceed the grid's side.
    const TStrategy& other = model.World(WrapCoordinate(x, gridSide), WrapCoordinate(y, gridSide)).Strategy;
    total = AddTerm(total, own, other, dimSize, d, exponent);
  };
  // The five legs visit d, 2d, 2d, 2d and d cells, 8d in all, each corner once. Their order
  // matters because AddTerm rounds the total at every step.
  for (int d = 1; d <= maxDistance; ++d) {
    for (int y = Y; y <= Y + d - 1; ++y) add(X - d, y, d);      // down the left side from its middle
    for (int x = X - d; x <= X + d - 1; ++x) add(x, Y + d, d);  // along the bottom to the right
    for (int y = Y + d; y >= Y - d + 1; --y) add(X + d, y, d);  // up the right side
    for (int x = X + d; x >= X - d + 1; --x) add(x, Y - d, d);  // along the top to the left
    for (int y = Y - d; y <= Y - 1; ++y) add(X - d, y, d);      // down the left side to its middle
  }
  return total;
}

EdgeList EdgesOf(const Network& network) {
  EdgeList list{network.AgentCount(), {}};
  // The network numbers agents from 0 and the edge list from 1.
  network.ForEachEdge([&](std::int32_t a, std::int32_t b) { list.edges.emplace_back(a + 1, b + 1); });
  return list;
}

// Every edge lowers what it can until nothing changes.
std::vector<int> HopDistances(const EdgeList& network, std::int32_t from) {
  // -1 marks an agent not reached yet, and stays where there is no path.
  std::vector<int> distance(static_cast<std::size_t>(network.agents) + 1, -1);
  distance[static_cast<std::size_t>(from)] = 0;
  bool changed = true;
  while (changed) {
    changed = false;
    for (const auto& [a, b] : network.edges) {
      // Edges have no direction, so each is tried both ways.
      for (const auto& [near, far] : {std::pair{a, b}, std::pair{b, a}}) {
        const int via = distance[static_cast<std::size_t>(near)];
        int& to = distance[static_cast<std::size_t>(far)];
        // Without the test on via, an unreached agent's -1 would hand its neighbour a distance of
        // 0. From agent 1 with edges (2, 3), (1, 2), the first pass sets agent 2 to 1, the second
        // sets agent 3 to 2, and the third changes nothing and ends the loop.
        if (via >= 0 && (to < 0 || via + 1 < to)) {
          to = via + 1;
          changed = true;
        }
      }
    }
  }
  return distance;
}

int LargestHopDistance(const EdgeList& network) {
  int largest = 0;
  for (std::int32_t from = 1; from <= network.agents; ++from) {
    // Entries of -1 never exceed the starting 0, so unreachable agents and the unused index 0 do
    // not count. A network without edges gives 0.
    for (const int d : HopDistances(network, from)) largest = d > largest ? d : largest;
  }
  return largest;
}

double NetworkSimilarity(const Model& model, const EdgeList& network, std::int32_t agentNo, const TStrategy& reference,
                         const DistancePar& distance, int radius) {
  // World's single index starts at 0, agent numbers at 1.
  const TStrategy& own = model.World[agentNo - 1].Strategy;
  const int dimSize = model.DimSize;
  const int exponent = distance.nb ? 0 : distance.exponent;
  const int maxDistance = distance.nb ? 1 : radius;
  // Searched afresh for each score, so a trial in TryMutationWith does it twice.
  const std::vector<int> hops = HopDistances(network, agentNo);
  double total = SelfTerm(own, reference, dimSize, distance);
  for (int d = 1; d <= maxDistance; ++d) {
    // Scanning all agents for every ring fixes the order of the sum: by distance, then by
    // ascending number. Unreached agents, at -1, match no ring.
    for (std::int32_t n = 1; n <= network.agents; ++n) {
      if (hops[static_cast<std::size_t>(n)] == d)
        total = AddTerm(total, own, model.World[n - 1].Strategy, dimSize, d, exponent);
    }
  }
  return total;
}

Scorer ScorerOf(const Settings& settings, const DistancePar& distance) {
  if (settings.network) {
    // The returned function holds the edge list through a shared pointer, so copies of the scorer
    // share one list and it does not depend on settings staying alive.
    auto network = std::make_shared<const EdgeList>(EdgesOf(*settings.network));
    const int radius = settings.radius > 0 ? settings.radius : LargestHopDistance(*network);
    return [network, distance, radius](const Model& model, int X, int Y, const TStrategy& reference) {
      // The inverse of PlayRound's split: on a side of 50, column 1 of row 2 is agent 51.
      const std::int32_t agentNo = (Y - 1) * model.World.Side() + X;
      return NetworkSimilarity(model, *network, agentNo, reference, distance, radius);
    };
  }
  // Taken from the settings' side, not the model's world: a side of 50 with radius 0 gives 24.
  const int radius = settings.radius > 0 ? settings.radius : (settings.side - 1) / 2;
  if (settings.neighbourhood == Neighbourhood::Square) {
    return [distance, radius](const Model& model, int X, int Y, const TStrategy& reference) {
      return SquareSimilarity(model, X, Y, reference, distance, radius);
    };
  }
  return [distance, radius](const Model& model, int X, int Y, const TStrategy& reference) {
    return Similarity(model, X, Y, reference, distance, radius);
  };
}

}  // namespace quillmere::reference
