// SPDX-License-Identifier: MIT
#include "experiments/tables/table_rows.h"

#include <algorithm>
#include <charconv>

#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {
namespace {

// Reads rows of the sweep tables back from text and judges whether they are well formed, whole and
// of the given plan. A line must first pass Fields, which checks its newline and its number of
// columns; Field and ReadWhole then take single numbers from it. The row readers give keys, which
// PlanRows compares with the plan and the shard, while MeasureRowsComplete works on rows that were
// already accepted.
bool ReadWhole(std::string_view field, std::uint64_t& n) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), n);
  return !field.empty() && ec == std::errc() && end == field.data() + field.size();
}

std::string_view Field(std::string_view line, std::size_t column) {
  // Field("7,3,12", 1) drops "7," and returns "3". Without a further comma nothing is dropped, so
  // a column past the end would give the last field; callers check the number of fields first.
  for (std::size_t c = 0; c < column; ++c) line.remove_prefix(line.find(',') + 1);
  return line.substr(0, line.find(','));
}

// The line without its newline, when it has the table's number of fields.
bool Fields(std::string_view& line, std::size_t count) {
  // A last line cut short while it was written has no newline and is refused, even if its fields
  // look whole.
  if (line.empty() || line.back() != '\n') return false;
  line.remove_suffix(1);
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 == count;
}

}  // namespace

bool ReadRunsRow(std::string_view line, int largestDimSize, RunsRowKey& key) {
  // Looked up once, in the table of the default size, so these columns must keep their place
  // whatever `largestDimSize` is.
  static const std::size_t performed = ColumnIndex(RunsTable(), "rounds_performed");
  static const std::size_t side = ColumnIndex(RunsTable(), "size");
  return Fields(line, RunsTable(largestDimSize).size()) && ReadWhole(Field(line, 0), key.index) &&
         ReadWhole(Field(line, performed), key.performed) && ReadWhole(Field(line, side), key.side);
}

bool MeasureRowsComplete(TableKind kind, std::string_view rows, std::uint64_t performed, std::uint64_t side,
                         int correlationDistance) {
  // run,round,strategy,size,count or run,round,separation,...
  static const std::size_t regionSize = ColumnIndex(SweepRegionSizesTable(), "size");
  static const std::size_t regionCount = ColumnIndex(SweepRegionSizesTable(), "count");
  static const std::size_t separation = ColumnIndex(SweepCorrelationTable(), "separation");
  std::uint64_t agents = 0;
  std::uint64_t separations = 0;
  while (!rows.empty()) {
    const std::string_view line = rows.substr(0, rows.find('\n'));
    // Drops the line and its newline, so the rows must end with one.
    rows.remove_prefix(line.size() + 1);
    std::uint64_t round = 0;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    // One row of another round is enough to make the measure incomplete.
    if (!ReadWhole(Field(line, 1), round) || round != performed) return false;
    if (kind == TableKind::kRegionSizes) {
      if (!ReadWhole(Field(line, regionSize), a) || !ReadWhole(Field(line, regionCount), b)) return false;
      // On a torus of side 4, one region of 10 agents and two of 3 give 10 + 6 = 16, the whole of
      // it.
      agents += a * b;
    } else if (!ReadWhole(Field(line, separation), a) || a != ++separations) {
      return false;
    }
  }
  if (kind == TableKind::kRegionSizes) return agents == side * side;
  const auto distances =
      static_cast<std::uint64_t>(std::min(correlationDistance, LargestRadius(static_cast<int>(side))));
  // Catches rows missing at the end, which the order check above cannot see.
  return separations == distances;
}

bool ReadRunRoundRow(TableKind kind, std::string_view line, int largestDimSize, RoundsRowKey& key) {
  std::size_t fields = 0;
  switch (kind) {
    // The runs table has a key of its own, read by ReadRunsRow.
    case TableKind::kRuns: return false;
    case TableKind::kRounds: fields = SweepRoundsTable(largestDimSize).size(); break;
    case TableKind::kRegionSizes: fields = SweepRegionSizesTable().size(); break;
    case TableKind::kCorrelation: fields = SweepCorrelationTable().size(); break;
  }
  return Fields(line, fields) && ReadWhole(Field(line, 0), key.index) && ReadWhole(Field(line, 1), key.round);
}

std::string PlanRows::CheckRun(std::uint64_t index) const {
  if (index >= runCount_) {
    return "run " + std::to_string(index) + " is beyond the " + std::to_string(runCount_) + " runs of the sweep";
  }
  if (!shard_.Holds(index)) {
    return "run " + std::to_string(index) + " is not in shard " + std::to_string(shard_.k) + '/' +
           std::to_string(shard_.n);
  }
  return {};
}

std::string PlanRows::CheckRunsRow(std::string_view line, const RunsRowKey& key) const {
  // Comes first so that the plan is asked only for a run that it has.
  if (std::string complaint = CheckRun(key.index); !complaint.empty()) return complaint;
  // Compared as text with the start of the row that the plan would write; the results after it are
  // not checked here.
  if (!line.starts_with(RunsRowStart(plan_.At(key.index)))) {
    return "run " + std::to_string(key.index) + " has settings or a seed other than the sweep gives it";
  }
  return {};
}

}  // namespace quillmere::experiments
