// SPDX-License-Identifier: MIT
#include "stats/region_sizes.h"

#include <algorithm>

namespace quillmere {

namespace {

// Counts runs of equal (strategy, size) in a sorted list of regions.
std::vector<RegionSizeCount> Tally(const std::vector<RegionSizeCount>& sorted) {
  std::vector<RegionSizeCount> counts;
  for (const RegionSizeCount& one : sorted) {
    // Only the last entry is compared, so equal pairs must be adjacent. Sizes 3, 3, 5 of one
    // strategy become 3 twice and 5 once.
    if (!counts.empty() && counts.back().strategy == one.strategy && counts.back().size == one.size) {
      ++counts.back().count;
    } else {
      counts.push_back(RegionSizeCount{one.strategy, one.size, 1});
    }
  }
  return counts;
}

// Once every strategy is 0 this orders by size alone, which the overall list relies on.
bool ByStrategyThenSize(const RegionSizeCount& a, const RegionSizeCount& b) {
  return a.strategy != b.strategy ? a.strategy < b.strategy : a.size < b.size;
}

}  // namespace

// Builds one entry per region, then sorts and tallies the same list twice: by strategy, then
// pooled.
RegionSizes SizesOfRegions(const std::vector<RegionCounter::Region>& regions, std::int32_t agents) {
  std::vector<RegionSizeCount> each;
  each.reserve(regions.size());
  double squares = 0.0;
  for (const RegionCounter::Region& region : regions) {
    each.push_back(RegionSizeCount{region.code + 1, region.size, 1});
    // Squared as doubles, since a region of 50,000 agents would already overflow 32 bits.
    squares += static_cast<double>(region.size) * static_cast<double>(region.size);
  }
  RegionSizes sizes;
  std::sort(each.begin(), each.end(), ByStrategyThenSize);
  sizes.byStrategy = Tally(each);
  // Pooling overwrites the strategies, so byStrategy must be tallied first. Sizes were ordered
  // only within each strategy, hence the second sort.
  for (RegionSizeCount& one : each) one.strategy = 0;
  std::sort(each.begin(), each.end(), ByStrategyThenSize);
  sizes.overall = Tally(each);
  // Without regions or agents the summaries stay 0, and neither the divisions nor back() below are
  // reached.
  if (regions.empty() || agents <= 0) return sizes;
  sizes.meanSize = static_cast<double>(agents) / static_cast<double>(regions.size());
  sizes.agentMeanSize = squares / static_cast<double>(agents);
  // The overall list is sorted by size: the largest is last, the second
  // largest beside it unless the largest occurs twice.
  const RegionSizeCount& largest = sizes.overall.back();
  // Sizes 7, 7, 3 give 7; sizes 7, 3, 3 give 3; a lone region leaves 0.
  if (largest.count > 1) {
    sizes.secondLargest = largest.size;
  } else if (sizes.overall.size() > 1) {
    sizes.secondLargest = sizes.overall[sizes.overall.size() - 2].size;
  }
  return sizes;
}

RegionSizes MeasureRegionSizes(RegionCounter& counter, const Model& model) {
  // Must run first: RegionsMeasured reads the labels this leaves in the counter, and the next
  // measurement overwrites them.
  counter.Measure(model);
  std::vector<RegionCounter::Region> regions;
  counter.RegionsMeasured(regions);
  return SizesOfRegions(regions, model.World.AgentCount());
}

RegionSizes MeasureRegionSizes(RegionCounter& counter, const Model& model, const Network& network) {
  counter.Measure(model, network);
  std::vector<RegionCounter::Region> regions;
  counter.RegionsMeasured(regions);
  return SizesOfRegions(regions, network.AgentCount());
}

// Codes are zero-based, row by row, and must number at least side * side, because the counter
// reads them without checking the length.
RegionSizes MeasureRegionSizes(RegionCounter& counter, const std::vector<std::uint8_t>& codes, int side) {
  counter.Measure(codes, side);
  std::vector<RegionCounter::Region> regions;
  counter.RegionsMeasured(regions);
  return SizesOfRegions(regions, side * side);
}

}  // namespace quillmere
