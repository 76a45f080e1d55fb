// SPDX-License-Identifier: MIT
#pragma once
// A first reading of one sweep table: every complete row is checked against
// the plan (a complete line that is not a row of this sweep stops everything:
// the folder holds something other than its own runs), and the rows are
// found as stretches in ascending run order. A sweep writes one stretch; a
// resume that adds runs missing between finished ones (a folder of a merge
// that lacked some) appends a second one until it sorts the tables at its end.
// The reading holds one line at a time, whatever the size of the table.

#include <cstdint>
#include <string>
#include <vector>

#include "experiments/tables/table_rows.h"

namespace quillmere::experiments {

// Rows in ascending run order: from `offset` (the start of line `line`, from 1) up to `end`.
struct Stretch {
  std::uint64_t offset = 0;
  std::uint64_t line = 0;
  std::uint64_t end = 0;
};

struct TableScan {
  TableKind kind = TableKind::kRuns;
  std::string path;
  bool exists = false;
  bool headerWhole = false;     // false: missing, or cut while it was written (no rows then)
  std::uint64_t headerEnd = 0;  // where the rows start
  std::uint64_t rowsEnd = 0;    // end of the last complete line
  std::uint64_t size = 0;       // beyond rowsEnd: a cut line
  std::vector<Stretch> stretches;
  int largestDimSize = 0;  // of the plan's runs: the census columns
};

// The header line of a table for runs of DimSize up to `largestDimSize`.
std::string HeaderOf(TableKind kind, int largestDimSize);

// The longest line (newline included) that table can hold: any longer line is not of it.
std::size_t LongestLineOf(TableKind kind, int largestDimSize);

// Reads the table at `path` (a missing file is an empty table). False, with
// a complaint naming the file and line, when it is not this sweep's table.
bool ScanTable(TableKind kind, const std::string& path, const PlanRows& plan, TableScan& scan, std::string& complaint);

}  // namespace quillmere::experiments
