// SPDX-License-Identifier: MIT
#include "model/network_space.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillmere {

// Lays out the rings of every agent in one flat array, so that later lookups are plain index
// arithmetic. Each source in turn records where its bounds begin, then its first bound, then one
// more bound after each ring that ForEachLevel delivers; two rings of 3 and 5 agents starting at
// 10 leave 10, 13, 18. RingCount, Ring and Within depend on exactly this layout.
NetworkSpace::NetworkSpace(std::shared_ptr<const Network> network, int side, int radius)
    : network_(std::move(network)), side_(side), radius_(radius) {
  const std::int32_t agents = AgentCount();
  if (network_->AgentCount() != agents) {
    throw std::invalid_argument("a network of " + std::to_string(network_->AgentCount()) + " agents on a side of " +
                                std::to_string(side) + " (" + std::to_string(agents) + " agents)");
  }
  if (radius < 1) throw std::invalid_argument("a network's radius below 1");
  largestRing_.assign(static_cast<std::size_t>(radius) + 1, 0);
  ringsBegin_.reserve(static_cast<std::size_t>(agents) + 1);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(agents), -1);
  for (std::int32_t source = 0; source < agents; ++source) {
    ringsBegin_.push_back(static_cast<std::int64_t>(ringBounds_.size()));
    ringBounds_.push_back(static_cast<std::int64_t>(members_.size()));
    ForEachLevel(*network_, source, radius, seen, source, [&](int d, std::vector<std::int32_t>& ring) {
      // Tested before the insertion, so members_ never grows past the bound.
      if (static_cast<std::int64_t>(members_.size() + ring.size()) > kMaxNeighbourEntries) {
        throw std::length_error(NeighbourBoundLine("the network's rings within radius " + std::to_string(radius)));
      }
      // The search goes on from this same vector; sorting it changes the order in which the next
      // ring is found, but not who is in it.
      std::sort(ring.begin(), ring.end());
      members_.insert(members_.end(), ring.begin(), ring.end());
      ringBounds_.push_back(static_cast<std::int64_t>(members_.size()));
      auto& largest = largestRing_[static_cast<std::size_t>(d)];
      largest = std::max(largest, static_cast<std::int64_t>(ring.size()));
      return true;
    });
  }
  // A closing entry: RingCount subtracts neighbouring entries, and the last agent needs one after
  // its own.
  ringsBegin_.push_back(static_cast<std::int64_t>(ringBounds_.size()));
}

void NetworkSpace::AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const {
  // Past its last ring an agent has no bounds to read, so such a ring adds nothing.
  if (d > RingCount(agent)) return;
  const auto members = Ring(agent, d);
  ring.insert(ring.end(), members.begin(), members.end());
}

void NetworkSpace::AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const {
  const auto neighbours = network_->Neighbours(agent);
  adjacent.insert(adjacent.end(), neighbours.begin(), neighbours.end());
}

}  // namespace quillmere
