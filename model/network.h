// SPDX-License-Identifier: MIT
#pragma once
// A network over a run's agents: an undirected graph without self-loops or
// repeated edges, held as neighbour lists (each agent's neighbours in
// ascending order, all lists end to end). Agents keep their cells of the
// side x side layout for seeding and drawing; the network says only whom
// they meet. Immutable once made, so runs in many threads share one.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace quillmere {

// Agents as indices from 0.
struct Edge {
  std::int32_t a = 0;
  std::int32_t b = 0;
  friend bool operator==(const Edge&, const Edge&) = default;
};

// The most entries the neighbour lists of a run may hold: the network's own
// (two per edge) and the rings a score reaches (NetworkSpace), each. At four
// bytes an entry, 1 GiB.
inline constexpr std::int64_t kMaxNeighbourEntries = std::int64_t{1} << 28;

// The one line that refuses `what` ("the network", "the rings ...") for
// holding more entries than the bound, naming it.
std::string NeighbourBoundLine(const std::string& what);

class Network {
 public:
  // Throws std::invalid_argument for an agent out of 0..agents - 1, a
  // self-loop or an edge given twice (in either direction), and
  // std::length_error for more neighbour entries than kMaxNeighbourEntries.
  Network(std::int32_t agents, const std::vector<Edge>& edges);
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::int32_t AgentCount() const { return agents_; }
  std::int64_t EdgeCount() const { return static_cast<std::int64_t>(neighbours_.size()) / 2; }

  std::span<const std::int32_t> Neighbours(std::int32_t agent) const {
    const auto at = static_cast<std::size_t>(agent);
    return {neighbours_.data() + begin_[at], neighbours_.data() + begin_[at + 1]};
  }

  // Every edge once, as (a, b) with a < b, in ascending order of a, then b.
  template <class Visit>
  void ForEachEdge(Visit&& visit) const {
    for (std::int32_t a = 0; a < agents_; ++a) {
      for (const std::int32_t b : Neighbours(a)) {
        if (a < b) visit(a, b);
      }
    }
  }

  // FNV-1a (64 bits) of the agent count and then every edge in ForEachEdge's
  // order, each number as four bytes, least significant first: the same for
  // any order or direction in which the edges were given.
  std::uint64_t Digest() const { return digest_; }

  // Entries of the rings of every agent within `radius` edges (0: all it can
  // reach): how much a score's neighbour lists would hold. Counting stops
  // once past `limit`, so a network far beyond it costs no more than the limit.
  std::int64_t RingEntries(int radius, std::int64_t limit) const;

  // The largest distance from any agent to one it can reach (0 with no
  // edges); found once, by a search from every agent. Throws
  // std::length_error where the rings of that radius would pass the bound.
  int LargestDistance() const;

 private:
  std::int32_t agents_;
  std::vector<std::int64_t> begin_;  // agent a's neighbours: [begin_[a], begin_[a + 1])
  std::vector<std::int32_t> neighbours_;
  std::uint64_t digest_ = 0;
  mutable std::once_flag largestFound_;
  mutable int largest_ = 0;
};

// Calls level(d, agents) for d = 1, 2, ... with the agents at distance d of
// `source` (in the order found, not sorted), until `radius` (0: no limit) or
// until no agent is farther; stops early when level returns false. `seen`
// (one entry per agent, kept between calls) and `stamp` (new for every
// call) mark the agents met.
template <class Level>
void ForEachLevel(const Network& network, std::int32_t source, int radius, std::vector<std::int32_t>& seen,
                  std::int32_t stamp, Level&& level) {
  std::vector<std::int32_t> frontier{source};
  std::vector<std::int32_t> next;
  seen[static_cast<std::size_t>(source)] = stamp;
  for (int d = 1; radius == 0 || d <= radius; ++d) {
    next.clear();
    for (const std::int32_t agent : frontier) {
      for (const std::int32_t other : network.Neighbours(agent)) {
        if (seen[static_cast<std::size_t>(other)] == stamp) continue;
        seen[static_cast<std::size_t>(other)] = stamp;
        next.push_back(other);
      }
    }
    if (next.empty() || !level(d, next)) return;
    frontier.swap(next);
  }
}

}  // namespace quillmere
