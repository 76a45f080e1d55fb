// SPDX-License-Identifier: MIT
#pragma once
// The spatial pattern of a population, as studies of such models measure
// it: regions of one strategy (agents joined through the four adjacent
// cells, wrapping at both edges, or through a network's edges), the largest
// of them, the share of adjacent pairs whose strategies differ, and how many
// strategies remain.

#include <cstdint>
#include <vector>

#include "model/model_state.h"
#include "model/network.h"

namespace quillmere {

struct RegionStats {
  std::int32_t regions = 0;
  std::int32_t largestRegion = 0;      // agents
  double boundary = 0.0;               // unlike pairs among each agent's right and lower neighbours
  std::int32_t strategiesPresent = 0;  // held by at least one agent
  friend bool operator==(const RegionStats&, const RegionStats&) = default;
};

// Measures populations; keeps its working memory between calls, so that
// measuring after every round costs no allocations. Rows are taken as runs
// of one strategy, and runs that touch a run of the same strategy in the row
// above join its region, so the work goes with the number of runs, which
// falls as regions grow.
class RegionCounter {
 public:
  RegionStats Measure(const Model& model);

  // The same for strategy codes laid out row by row on a side x side torus
  // (bytes while DimSize is at most 8, else 16-bit codes).
  RegionStats Measure(const std::vector<std::uint8_t>& codes, int side);
  RegionStats Measure(const std::vector<std::uint16_t>& codes, int side);

  // The same on a network (stats/network_regions.cpp): regions are agents of
  // one strategy joined through its edges, and the boundary the share of
  // edges whose ends differ (0 without edges).
  RegionStats Measure(const Model& model, const Network& network);

  // One region of the latest measurement: its strategy code (number - 1) and its agents.
  struct Region {
    std::uint16_t code;
    std::int32_t size;
  };
  // Every region of the latest measurement, in the order their first rows
  // were met (on a network, of their first agents).
  void RegionsMeasured(std::vector<Region>& regions) const;

 private:
  struct Run {
    std::int32_t begin;  // first column
    std::int32_t end;    // one past the last column
    std::uint16_t code;
    std::int32_t label;  // -1 until given
  };

  template <class Code>
  RegionStats MeasureCodes(const Code* codes, int side);
  void SplitRow(const std::uint8_t* row, std::int32_t side, std::vector<Run>& runs);
  void SplitRow(const std::uint16_t* row, std::int32_t side, std::vector<Run>& runs);
  // Joins the labels of runs of one code that share a column; a lower run
  // without a label takes the label of the first it touches.
  void JoinTouching(const std::vector<Run>& upper, std::vector<Run>& lower);
  std::int32_t NewLabel(std::uint16_t code);
  std::int32_t Root(std::int32_t label);
  void Join(std::int32_t a, std::int32_t b);

  std::vector<std::uint8_t> codes_;
  std::vector<std::uint16_t> wideCodes_;  // DimSize 9 and 10
  std::vector<Run> firstRow_;
  std::vector<Run> previous_;
  std::vector<Run> current_;
  std::vector<std::int32_t> parent_;      // label -> parent label; a root is its own parent
  std::vector<std::int32_t> size_;        // cells given each label directly
  std::vector<std::uint16_t> labelCode_;  // label -> the strategy code of its runs
  std::int32_t labels_ = 0;               // labels given in this measurement
};

}  // namespace quillmere
