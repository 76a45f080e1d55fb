// SPDX-License-Identifier: MIT
// Regions over a network's edges: every agent starts as a label of its own
// and every edge between agents of one strategy joins their labels, so a
// region's root is its first agent.

#include <algorithm>
#include <bitset>

#include "stats/regions.h"

namespace quillmere {

RegionStats RegionCounter::Measure(const Model& model, const Network& network) {
  const std::int32_t agents = network.AgentCount();
  const auto cells = static_cast<std::size_t>(agents);
  if (parent_.size() < cells) {
    parent_.resize(cells);
    size_.resize(cells);
    labelCode_.resize(cells);
  }
  labels_ = 0;
  std::bitset<kStrategySlots> present;
  for (std::int32_t agent = 0; agent < agents; ++agent) {
    const auto code = static_cast<std::uint16_t>(model.StrategyOf(agent) - 1);
    size_[static_cast<std::size_t>(NewLabel(code))] = 1;
    present.set(code);
  }
  std::int64_t unlike = 0;
  network.ForEachEdge([&](std::int32_t a, std::int32_t b) {
    if (labelCode_[static_cast<std::size_t>(a)] != labelCode_[static_cast<std::size_t>(b)]) {
      ++unlike;
    } else {
      Join(a, b);
    }
  });
  RegionStats stats;
  for (std::int32_t agent = 0; agent < agents; ++agent) {
    const std::int32_t root = Root(agent);
    if (root != agent) size_[static_cast<std::size_t>(root)] += size_[static_cast<std::size_t>(agent)];
  }
  for (std::int32_t agent = 0; agent < agents; ++agent) {
    if (parent_[static_cast<std::size_t>(agent)] != agent) continue;
    ++stats.regions;
    stats.largestRegion = std::max(stats.largestRegion, size_[static_cast<std::size_t>(agent)]);
  }
  const std::int64_t edges = network.EdgeCount();
  stats.boundary = edges == 0 ? 0.0 : static_cast<double>(unlike) / static_cast<double>(edges);
  stats.strategiesPresent = static_cast<std::int32_t>(present.count());
  return stats;
}

}  // namespace quillmere
