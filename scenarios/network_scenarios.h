// SPDX-License-Identifier: MIT
#pragma once
// Networks the engine's tests and benchmarks share, over the side x side
// agents of a torus: its own four-neighbour lattice, the lattice with some
// edges rewired, and random graphs of a given mean degree, each drawn from
// a seed with the standard library's fixed generator, used raw so that the
// edges are the same with every standard library.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/network.h"
#include "model/settings.h"
#include "model/world.h"

namespace quillmere::scenarios {

inline std::pair<std::int32_t, std::int32_t> Ordered(std::int32_t a, std::int32_t b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

// An agent drawn at random, and a real in [0, 1).
inline std::int32_t AnyAgent(std::mt19937_64& random, std::int32_t agents) {
  return static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(agents));
}
inline double Coin(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

inline std::vector<Edge> EdgesOf(const std::set<std::pair<std::int32_t, std::int32_t>>& pairs) {
  std::vector<Edge> edges;
  for (const auto& [a, b] : pairs) edges.push_back(Edge{a, b});
  return edges;
}

// Every agent joined to the cells left, right, above and below it, wrapping:
// hop distances are the diamond's distances. The edges listed bottom row
// first, each from its higher agent, so that nothing follows the order of
// the agents' numbers.
inline std::vector<Edge> LatticeEdges(int side) {
  std::vector<Edge> edges;
  for (std::int32_t agent = side * side - 1; agent >= 0; --agent) {
    const GridCell cell = CellOfAgent(agent, side);
    edges.push_back(Edge{agent, AgentAtCell(Wrap(cell.X + 1, side), cell.Y, side)});
    edges.push_back(Edge{agent, AgentAtCell(cell.X, Wrap(cell.Y + 1, side), side)});
  }
  return edges;
}

// The lattice with each edge, with probability p, moved to join its first
// agent with one drawn at random (kept where that would repeat an edge or
// join an agent with itself).
inline std::vector<Edge> RewiredLatticeEdges(int side, double p, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  for (const Edge& edge : LatticeEdges(side)) pairs.insert(Ordered(edge.a, edge.b));
  for (const Edge& edge : LatticeEdges(side)) {
    if (Coin(random) >= p) continue;
    const std::int32_t other = AnyAgent(random, side * side);
    if (other == edge.a || pairs.contains(Ordered(edge.a, other))) continue;
    pairs.erase(Ordered(edge.a, edge.b));
    pairs.insert(Ordered(edge.a, other));
  }
  return EdgesOf(pairs);
}

// `edges` distinct edges between agents drawn at random: mean degree 2 edges / agents.
inline std::vector<Edge> RandomEdges(std::int32_t agents, std::int64_t edges, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  while (static_cast<std::int64_t>(pairs.size()) < edges) {
    const std::int32_t a = AnyAgent(random, agents);
    const std::int32_t b = AnyAgent(random, agents);
    if (a != b) pairs.insert(Ordered(a, b));
  }
  return EdgesOf(pairs);
}

inline std::shared_ptr<const Network> NetworkOf(std::int32_t agents, const std::vector<Edge>& edges) {
  return std::make_shared<const Network>(agents, edges);
}

// Settings of a run on `network` laid out on a side x side grid, rings 1..radius.
inline Settings OnNetwork(Settings s, std::shared_ptr<const Network> network, int side, int radius) {
  s.side = side;
  s.radius = radius;
  s.network = std::move(network);
  return s;
}

}  // namespace quillmere::scenarios
