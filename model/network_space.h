// SPDX-License-Identifier: MIT
#pragma once
// A network as a space: the distance of two agents is the number of edges
// on a shortest path between them (agents without a path never meet), ring
// d is the agents at distance d in ascending agent number, and the agents
// adjacent for the region measures are the network's neighbours. The rings
// within the radius are found once, by a breadth-first search from every
// agent, and kept end to end: every score walks them.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/network.h"
#include "model/space.h"

namespace quillmere {

class NetworkSpace final : public Space {
 public:
  // The network's agents laid out on a side x side grid (side^2 of them),
  // rings 1..radius (radius at least 1). Throws std::invalid_argument for
  // another number of agents and std::length_error (NeighbourBoundLine)
  // where the rings would hold more than kMaxNeighbourEntries.
  NetworkSpace(std::shared_ptr<const Network> network, int side, int radius);

  int Side() const override { return side_; }
  int Radius() const override { return radius_; }
  void AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const override;
  void AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const override;
  const NetworkSpace* AsNetwork() const override { return this; }

  const Network& Graph() const { return *network_; }

  // The non-empty rings of `agent`: 1..RingCount(agent), at most the radius.
  int RingCount(std::int32_t agent) const {
    const auto at = static_cast<std::size_t>(agent);
    return static_cast<int>(ringsBegin_[at + 1] - ringsBegin_[at]) - 1;
  }
  // Ring d of `agent` (d up to RingCount), and rings 1..d together, in scoring order.
  std::span<const std::int32_t> Ring(std::int32_t agent, int d) const {
    const std::int64_t* bounds = Bounds(agent);
    return {members_.data() + bounds[d - 1], members_.data() + bounds[d]};
  }
  std::span<const std::int32_t> Within(std::int32_t agent, int d) const {
    const std::int64_t* bounds = Bounds(agent);
    return {members_.data() + bounds[0], members_.data() + bounds[d]};
  }
  // The most agents any agent meets in ring d (d from 1 to the radius).
  std::int64_t LargestRing(int d) const { return largestRing_[static_cast<std::size_t>(d)]; }

  // The entries the rings hold.
  std::int64_t Entries() const { return static_cast<std::int64_t>(members_.size()); }

 private:
  const std::int64_t* Bounds(std::int32_t agent) const {
    return ringBounds_.data() + ringsBegin_[static_cast<std::size_t>(agent)];
  }

  std::shared_ptr<const Network> network_;
  int side_;
  int radius_;
  std::vector<std::int32_t> members_;      // every agent's rings 1, 2, ... end to end
  std::vector<std::int64_t> ringBounds_;   // per agent: where its rings begin in members_, then where the last ends
  std::vector<std::int64_t> ringsBegin_;   // per agent: where its bounds begin in ringBounds_
  std::vector<std::int64_t> largestRing_;  // by d
};

}  // namespace quillmere
