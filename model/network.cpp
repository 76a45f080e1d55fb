// SPDX-License-Identifier: MIT
#include "model/network.h"

#include <algorithm>
#include <stdexcept>

namespace quillmere {
namespace {

// Turns an edge list into checked, sorted neighbour lists with a digest, and measures how far and
// how many agents each agent can reach over them. The constructor does all the building in one
// pass of dependent steps: check and count, lay out, fill, sort, and hash last, because the hash
// walks the finished lists. The measuring methods only read those lists, through ForEachLevel.
// They pass each source's own number as the stamp over marks that start at -1, so one array serves
// all searches without being cleared.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// Shifting the unsigned form takes the bytes least significant first whatever the machine's own
// byte order: 258 goes in as 2, 1, 0, 0.
void Mix(std::uint64_t& hash, std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  for (int byte = 0; byte < 4; ++byte) {
    hash ^= (bits >> (8 * byte)) & 0xffu;
    hash *= kFnvPrime;
  }
}

std::string AgentText(std::int32_t agent) { return std::to_string(agent); }

}  // namespace

std::string NeighbourBoundLine(const std::string& what) {
  return what + " would hold more neighbour entries than the bound of 2^28 (" + std::to_string(kMaxNeighbourEntries) +
         ")";
}

Network::Network(std::int32_t agents, const std::vector<Edge>& edges) : agents_(agents) {
  if (agents < 0) throw std::invalid_argument("a network of a negative number of agents");
  // Doubled because an edge is stored from both of its ends, and tested before anything is
  // allocated: 2^27 edges just fit.
  if (2 * static_cast<std::int64_t>(edges.size()) > kMaxNeighbourEntries) {
    throw std::length_error(NeighbourBoundLine("the network"));
  }
  std::vector<std::int64_t> degree(static_cast<std::size_t>(agents) + 1, 0);
  for (const Edge& edge : edges) {
    for (const std::int32_t end : {edge.a, edge.b}) {
      // Must come before the counting below, which uses both ends as indices into degree.
      if (end < 0 || end >= agents) {
        throw std::invalid_argument("the edge " + AgentText(edge.a) + " " + AgentText(edge.b) +
                                    " names an agent outside 0.." + AgentText(agents - 1));
      }
    }
    if (edge.a == edge.b) throw std::invalid_argument("a self-loop at agent " + AgentText(edge.a));
    ++degree[static_cast<std::size_t>(edge.a)];
    ++degree[static_cast<std::size_t>(edge.b)];
  }
  // Running sums with one extra slot, so the last agent's list has an end too: degrees 2, 1, 1
  // give 0, 2, 3, 4.
  begin_.assign(static_cast<std::size_t>(agents) + 1, 0);
  for (std::size_t a = 0; a < static_cast<std::size_t>(agents); ++a) begin_[a + 1] = begin_[a] + degree[a];
  neighbours_.resize(static_cast<std::size_t>(begin_.back()));
  // The next free slot of each agent's list, starting at its beginning; the final total belongs to
  // no agent and is left out.
  std::vector<std::int64_t> filled(begin_.begin(), begin_.end() - 1);
  for (const Edge& edge : edges) {
    neighbours_[static_cast<std::size_t>(filled[static_cast<std::size_t>(edge.a)]++)] = edge.b;
    neighbours_[static_cast<std::size_t>(filled[static_cast<std::size_t>(edge.b)]++)] = edge.a;
  }
  // Sorting gives the promised order and also brings repeats side by side: 3 7 and 7 3 both put 7
  // in agent 3's list, where adjacent_find meets the pair.
  for (std::int32_t a = 0; a < agents; ++a) {
    const auto first = neighbours_.begin() + begin_[static_cast<std::size_t>(a)];
    const auto last = neighbours_.begin() + begin_[static_cast<std::size_t>(a) + 1];
    std::sort(first, last);
    if (const auto twice = std::adjacent_find(first, last); twice != last) {
      throw std::invalid_argument("the edge " + AgentText(std::min(a, *twice)) + " " + AgentText(std::max(a, *twice)) +
                                  " is given twice");
    }
  }
  digest_ = kFnvOffset;
  Mix(digest_, agents);
  ForEachEdge([this](std::int32_t a, std::int32_t b) {
    Mix(digest_, a);
    Mix(digest_, b);
  });
}

std::int64_t Network::RingEntries(int radius, std::int64_t limit) const {
  std::int64_t entries = 0;
  if (radius == 0) {
    // Every agent meets the rest of its component.
    std::vector<std::int32_t> seen(static_cast<std::size_t>(agents_), -1);
    for (std::int32_t source = 0; source < agents_ && entries <= limit; ++source) {
      // Already marked by an earlier source, so its whole component has been counted.
      if (seen[static_cast<std::size_t>(source)] >= 0) continue;
      std::int64_t size = 1;
      ForEachLevel(*this, source, 0, seen, source, [&](int, std::vector<std::int32_t>& level) {
        size += static_cast<std::int64_t>(level.size());
        return true;
      });
      // Each of the size agents meets the other size - 1: a component of 4 adds 12, a lone agent
      // 0.
      entries += size * (size - 1);
    }
    return entries;
  }
  std::vector<std::int32_t> seen(static_cast<std::size_t>(agents_), -1);
  for (std::int32_t source = 0; source < agents_ && entries <= limit; ++source) {
    ForEachLevel(*this, source, radius, seen, source, [&](int, std::vector<std::int32_t>& level) {
      entries += static_cast<std::int64_t>(level.size());
      // Ends this search as soon as the limit is passed; a result above the limit therefore says
      // only that it was exceeded, not the full count.
      return entries <= limit;
    });
  }
  return entries;
}

int Network::LargestDistance() const {
  // Threads sharing the network wait here for a single search. If it throws, the flag stays unset
  // and the next call tries again.
  std::call_once(largestFound_, [this] {
    // Counting at radius 0 takes one search per component, so an oversized network is refused
    // before the far costlier search from every agent.
    if (RingEntries(0, kMaxNeighbourEntries) > kMaxNeighbourEntries) {
      throw std::length_error(NeighbourBoundLine("the network's rings at the largest radius"));
    }
    std::vector<std::int32_t> seen(static_cast<std::size_t>(agents_), -1);
    int largest = 0;
    for (std::int32_t source = 0; source < agents_; ++source) {
      ForEachLevel(*this, source, 0, seen, source, [&](int d, std::vector<std::int32_t>&) {
        largest = std::max(largest, d);
        return true;
      });
    }
    largest_ = largest;
  });
  return largest_;
}

}  // namespace quillmere
