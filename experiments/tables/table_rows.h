// SPDX-License-Identifier: MIT
#pragma once
// Rows of the sweep tables read back (their columns are in table_schema.h), and
// whether they are rows that a given plan makes.

#include <cstdint>
#include <string>
#include <string_view>

#include "experiments/settings/sweep_plan.h"

namespace quillmere::experiments {

// The sweep's tables: runs.csv, one row per run; the others several rows per
// run, each starting with its run and round.
enum class TableKind { kRuns, kRounds, kRegionSizes, kCorrelation };

struct RunsRowKey {
  std::uint64_t index = 0;
  std::uint64_t performed = 0;  // rounds performed
  std::uint64_t side = 0;       // of its torus
};

struct RoundsRowKey {
  std::uint64_t index = 0;
  std::uint64_t round = 0;
};

// The run and rounds performed of a runs.csv line (with its newline); false
// when the line is not a row of that table (for runs of DimSize up to `largestDimSize`).
bool ReadRunsRow(std::string_view line, int largestDimSize, RunsRowKey& key);

// The run and round of a line (with its newline) of a table of several rows
// per run (any kind but kRuns); false when the line is not a row of that table.
bool ReadRunRoundRow(TableKind kind, std::string_view line, int largestDimSize, RoundsRowKey& key);

// Whether a run's rows (lines with their newlines) of a measures' table hold
// the whole measure of its final population, after round `performed` on a
// torus of `side`: the correlation's separations 1 to
// min(correlationDistance, LargestRadius(side)) in order, regions whose
// sizes times counts sum to side². The rows were read as rows of the table.
bool MeasureRowsComplete(TableKind kind, std::string_view rows, std::uint64_t performed, std::uint64_t side,
                         int correlationDistance);

// The rows that one shard of a plan makes.
class PlanRows {
 public:
  PlanRows(SweepPlan plan, Shard shard) : plan_(std::move(plan)), shard_(shard), runCount_(plan_.RunCount()) {}

  // Empty when run `index` is one of the shard's, else why not.
  std::string CheckRun(std::uint64_t index) const;
  // Empty when the runs.csv row carries the settings and seed the plan gives its run, else why not.
  std::string CheckRunsRow(std::string_view line, const RunsRowKey& key) const;
  // The largest DimSize of the plan's runs, which sets the tables' columns.
  int LargestDimSize() const { return plan_.LargestDimSize(); }

 private:
  SweepPlan plan_;
  Shard shard_;
  std::uint64_t runCount_;
};

}  // namespace quillmere::experiments
