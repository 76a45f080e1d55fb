// SPDX-License-Identifier: MIT
#pragma once
// How many regions of each size a population has, overall and per strategy,
// with the summaries a table row can hold. Regions are those RegionCounter
// finds: agents of one strategy joined through the four adjacent cells,
// wrapping at both edges, or through a network's edges.

#include <cstdint>
#include <vector>

#include "model/model_state.h"
#include "stats/regions.h"

namespace quillmere {

// `count` regions of `size` agents holding strategy number `strategy`
// (1..2^DimSize; 0 in the overall distribution, where strategies are pooled).
struct RegionSizeCount {
  std::int32_t strategy = 0;
  std::int32_t size = 0;
  std::int32_t count = 0;
  friend bool operator==(const RegionSizeCount&, const RegionSizeCount&) = default;
};

struct RegionSizes {
  std::vector<RegionSizeCount> byStrategy;  // by strategy, then size; only sizes that occur
  std::vector<RegionSizeCount> overall;     // by size, strategy 0
  double meanSize = 0.0;                    // agents / regions
  std::int32_t secondLargest = 0;           // 0 with a single region
  // The size of the region an agent picked at random belongs to, on average:
  // sum of size^2 / agents. It tells one big region among dust (near the
  // agent count) from many middling ones, which the plain mean does not.
  double agentMeanSize = 0.0;
};

// The distribution of the regions the counter's latest measurement found
// among `agents` agents.
RegionSizes SizesOfRegions(const std::vector<RegionCounter::Region>& regions, std::int32_t agents);

// Measures the population with `counter` (its working memory is reused) and
// returns the distribution; Measure's own statistics are left aside.
RegionSizes MeasureRegionSizes(RegionCounter& counter, const Model& model);
RegionSizes MeasureRegionSizes(RegionCounter& counter, const std::vector<std::uint8_t>& codes, int side);
// The same for regions joined through a network's edges.
RegionSizes MeasureRegionSizes(RegionCounter& counter, const Model& model, const Network& network);

}  // namespace quillmere
