// SPDX-License-Identifier: MIT
#pragma once
// Every table's columns, declared once: each column's name, its kind and how
// its value is obtained from a row. The CSV headers and rows, the field
// counts that resume and merge check, and the Python module's columns are
// all derived from these declarations.
//
// runs.csv, one row per run:
//   run,rounds,pmutation,dimsize,initial_dist,distance,size,radius,replicate,seed,
//   rounds_performed,stop_reason,entropy,entropy4,freq1,...,freq16 (or up to freq1024),
//   regions,largest_region,boundary,strategies_present
// rounds.csv, one row per run and round (round 0 is the starting population,
// whose `improved` is empty):
//   run,round,improved,entropy,entropy4,freq1,...,freq16 (or up to freq1024),
//   regions,largest_region,boundary,strategies_present,trait1,...,trait4 (or up
//   to trait10: the share of agents holding each trait, empty beyond the run's DimSize)
// `run --csv` writes the rounds table without its run column; `stats` writes
// file,entropy,...,strategies_present,trait1,...,trait4. The region columns (see
// stats/regions.h) describe the population after the round, in runs.csv the
// final one.
//
// Settings use the command-line spellings, so a row's settings and seed can be
// pasted into `quillmere-cli run`. `entropy` is the shortest decimal that reads
// back to the same double; `entropy4` is the log's four-decimal text.
// `stop_reason` joins the rules that held with '+', in the order
// round-limit, no-change, uniform.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "experiments/tables/run_rows.h"

namespace quillmere::experiments {

// How a column's values are written, and held in Python (NumPy dtypes).
enum class ColumnKind {
  kWhole,       // a whole number (int64)
  kSeed,        // 0 to 2^64-1 (uint64)
  kReal,        // the shortest decimal that reads back to the same double (float64)
  kLogged,      // a double as the log writes it, four decimals (float64 of that text)
  kMaybeWhole,  // a whole number or nothing, written empty (float64, NaN for nothing)
  kMaybeReal,   // as kReal, or nothing, written empty (float64, NaN for nothing)
  kText,        // a spelling; quoted where CSV needs it (str)
};

// One value of a row; the alternative goes with the column's kind (none: empty).
using Cell = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string>;

template <class Row>
struct Column {
  std::string name;
  ColumnKind kind;
  std::function<Cell(const Row&)> value;
  std::size_t longest = 0;  // a text column of the tables read back: its longest spelling
};

template <class Row>
using Table = std::vector<Column<Row>>;

// The tables for runs whose DimSizes are at most `largestDimSize`: census
// columns freq1..freq16, as the window's DimSizes need, or freq1..freq(2^D)
// for a largest DimSize D above 4, so one file holds one header whatever the
// DimSize of each of its runs (a run's strategies beyond its own count are 0).
const Table<RoundRow>& RoundsTable(int largestDimSize = kWindowDimSize);  // `run --csv`
// The same for a run with changes between rounds: a last column for each
// setting that changes, its value in each round.
Table<RoundRow> RoundsTable(int largestDimSize, const std::vector<const SettingAxis*>& changed);
// The settings a run's changes change, each once, in the registry's order.
std::vector<const SettingAxis*> ChangedAxes(const std::vector<ScheduledChange>& changes);
const Table<SweepRoundRow>& SweepRoundsTable(int largestDimSize = kWindowDimSize);
const Table<RunRow>& RunsTable(int largestDimSize = kWindowDimSize);
const Table<PopulationRow>& StatsTable(int largestDimSize = kWindowDimSize);

// The measures of a population, one row per value (long form): the
// region-size distribution (strategy,region_size,count: `count` regions of
// `region_size` agents of that strategy; named apart from the runs table's
// `size`, the torus's side, sizes that occur only) and the spatial
// correlation (separation,same_strategy,trait_overlap,census_share,
// correlation_length; the length empty when longer than measured). See
// docs/measures.md. The keyed tables put a first column before them: `round`
// (`run --region-sizes`, `--correlation`) or `file` (`stats`).
const Table<RegionSizeCount>& RegionSizesTable();
const Table<CorrelationPoint>& CorrelationTable();
const Table<Keyed<std::int32_t, RegionSizeCount>>& RoundRegionSizesTable();
const Table<Keyed<std::int32_t, CorrelationPoint>>& RoundCorrelationTable();
const Table<Keyed<std::string, RegionSizeCount>>& FileRegionSizesTable();
const Table<Keyed<std::string, CorrelationPoint>>& FileCorrelationTable();
// A sweep's region_sizes.csv and correlation.csv: `run` and `round` before them.
template <class Row>
using RunRoundKeyed = Keyed<std::uint64_t, Keyed<std::int32_t, Row>>;
const Table<RunRoundKeyed<RegionSizeCount>>& SweepRegionSizesTable();
const Table<RunRoundKeyed<CorrelationPoint>>& SweepCorrelationTable();

// The region columns' names, in order (the last columns of every table).
inline constexpr std::array<std::string_view, 4> kRegionColumnNames{"regions", "largest_region", "boundary",
                                                                    "strategies_present"};

// The text of one value, as the tables write it.
void AppendCell(std::string& out, ColumnKind kind, const Cell& cell);

// The header line (ending in a newline), leaving out the columns named in `without`.
template <class Row>
std::string HeaderLine(const Table<Row>& table, const std::vector<std::string_view>& without = {}) {
  std::string header;
  for (const Column<Row>& column : table) {
    if (std::find(without.begin(), without.end(), column.name) != without.end()) continue;
    if (!header.empty()) header += ',';
    header += column.name;
  }
  return header + '\n';
}

// The most characters a cell of this kind takes (a text column declares its own).
std::size_t LongestCell(ColumnKind kind);

// The longest line the table can hold, its header or a row, newline included:
// a reader of the table refuses a longer one as not of it.
template <class Row>
std::size_t LongestLine(const Table<Row>& table) {
  std::size_t row = 0;
  for (const Column<Row>& column : table) {
    row += (column.kind == ColumnKind::kText ? column.longest : LongestCell(column.kind)) + 1;
  }
  return std::max(row, HeaderLine(table).size());
}

// Appends the row's first `count` fields, each followed by a comma.
template <class Row>
void AppendFields(std::string& out, const Table<Row>& table, const Row& row, std::size_t count) {
  for (std::size_t c = 0; c < count; ++c) {
    AppendCell(out, table[c].kind, table[c].value(row));
    out += ',';
  }
}

// Appends the whole row, ending in a newline.
template <class Row>
void AppendRow(std::string& out, const Table<Row>& table, const Row& row) {
  AppendFields(out, table, row, table.size());
  out.back() = '\n';
}

// The position of the column named `name` (from 0); the table has it.
template <class Row>
std::size_t ColumnIndex(const Table<Row>& table, std::string_view name) {
  std::size_t c = 0;
  while (c < table.size() && table[c].name != name) ++c;
  return c;
}

// The start of run `run`'s runs.csv row: its plan's fields, up to its seed
// and the comma after it.
std::string RunsRowStart(const PlannedRun& run);

}  // namespace quillmere::experiments
