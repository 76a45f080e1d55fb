#pragma once
// The tables of the sweep output and of `run --csv`, as CSV text.
//
// runs.csv, one row per run:
//   run,rounds,pmutation,dimsize,initial_dist,distance,size,radius,replicate,seed,
//   rounds_performed,stop_reason,entropy,entropy4,freq1,...,freq16,
//   regions,largest_region,boundary,strategies_present
// rounds.csv, one row per run and round (round 0 is the starting population,
// whose `improved` is empty):
//   run,round,improved,entropy,entropy4,freq1,...,freq16,
//   regions,largest_region,boundary,strategies_present
// `run --csv` writes the rounds table without its run column. The region
// columns (see stats/regions.h) describe the population after the round, in
// runs.csv the final one.
//
// Settings use the command-line spellings, so a row's settings and seed can be
// pasted into `quillmere-cli run`. `entropy` is the shortest decimal that reads
// back to the same double; `entropy4` is the log's four-decimal text.
// `stop_reason` joins the rules that held with '+', in the order
// round-limit, no-change, uniform.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/sweep_plan.h"
#include "dynamics/run.h"
#include "stats/regions.h"

namespace quillmere::cli {

using Census = std::array<std::int32_t, kMaxStrategies>;  // strategy 1 first

// Freq[1..16] of the latest census.
Census CensusOf(const Model& model);

struct RoundRow {
  std::int32_t round = 0;
  std::optional<std::int32_t> improved;  // none for round 0
  double entropy = 0.0;
  Census freq{};
  RegionStats regions;
};

struct RunRow {
  PlannedRun run;
  RunResult result;
  Census finalFreq{};
  RegionStats finalRegions;
};

// The shortest decimal text that reads back to the same double.
std::string ShortestText(double value);
std::string StopReasonText(unsigned stopReasons);

// Columns of the region statistics, at the end of every row.
inline constexpr std::size_t kRegionColumns = 4;

// The column names of a census and of the region statistics, each with a leading comma.
std::string CensusHeader();
std::string RegionsHeader();
// The census's and the region statistics' fields, each with a leading comma.
void AppendCensus(std::string& out, const Census& freq);
void AppendRegions(std::string& out, const RegionStats& regions);

// Header lines, each ending in a newline.
std::string RoundsHeader();  // without the run column
std::string SweepRoundsHeader();
std::string RunsHeader();

// The start of run `run`'s runs.csv row, up to its seed and the comma after
// it: "run,rounds,pmutation,dimsize,initial_dist,distance,replicate,seed,".
std::string RunsRowStart(const PlannedRun& run);

// Row appenders; each row ends in a newline.
void AppendRoundRow(std::string& out, const RoundRow& row);
void AppendSweepRoundRow(std::string& out, std::uint64_t runIndex, const RoundRow& row);
void AppendRunRow(std::string& out, const RunRow& row);

// Column of runs.csv holding the rounds performed (0-based).
inline constexpr std::size_t kRoundsPerformedColumn = 10;

}  // namespace quillmere::cli
