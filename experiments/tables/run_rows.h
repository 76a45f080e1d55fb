// SPDX-License-Identifier: MIT
#pragma once
// What the tables record of a run: a row per round (round 0 is the starting
// population) and a row per run, as the run's recorder fills them in. Their
// columns are declared in table_schema.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/run.h"
#include "experiments/settings/sweep_plan.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"
#include "stats/regions.h"

namespace quillmere::experiments {

// The largest DimSize the window offers; its 16 strategies are the fewest
// census columns a table has.
inline constexpr int kWindowDimSize = 4;

// Agents per strategy, strategy 1 first; absent strategies count 0.
using Census = std::vector<std::int32_t>;

// Freq[1..] of the latest census: 16 entries, or the strategy count if larger.
Census CensusOf(const Model& model);

// Entry `s` (from 0) of a census, 0 beyond its end.
inline std::int32_t CountOf(const Census& census, std::size_t s) { return s < census.size() ? census[s] : 0; }

struct RoundRow {
  std::int32_t round = 0;
  std::optional<std::int32_t> improved;  // none for round 0
  double entropy = 0.0;
  Census freq{};
  RegionStats regions;
  std::vector<double> traitShares;  // [k - 1]: the share of agents holding trait k, k = 1..DimSize
  Settings settings;                // those the round was played with (round 0: the run's first)
};

// A round's row in a table of several runs.
struct SweepRoundRow {
  std::uint64_t run = 0;
  RoundRow row;
};

struct RunRow {
  PlannedRun run;
  RunResult result;
  RoundRow last;  // of its last round: the final population
};

// A saved population's row (`stats`).
struct PopulationRow {
  std::string file;
  double entropy = 0.0;
  Census freq{};
  RegionStats regions;
  std::vector<double> traitShares;  // as a RoundRow's
};

// One distance of a population's spatial correlation, with the correlation's
// summaries (the same on every distance of one population).
struct CorrelationPoint {
  std::int32_t distance = 0;
  double sameStrategy = 0.0;  // C(distance)
  double traitOverlap = 0.0;
  double censusShare = 0.0;            // C(inf)
  std::optional<std::int32_t> length;  // none: longer than measured
};

// A correlation's rows, distance 1 first.
std::vector<CorrelationPoint> CorrelationPoints(const SpatialCorrelation& correlation);

// A measure's row of one population among several: after a round (`run`), or of a file (`stats`).
template <class Key, class Row>
struct Keyed {
  Key key;
  Row row;
};

// The names of the stop rules that held, in the order round-limit,
// no-change, uniform; or "interrupted" alone for a run stopped from outside.
std::vector<std::string_view> StopReasonNames(unsigned stopReasons);
// Those names joined with '+', as the tables write them.
std::string StopReasonText(unsigned stopReasons);

// The shortest decimal text that reads back to the same double.
std::string ShortestText(double value);

}  // namespace quillmere::experiments
