// SPDX-License-Identifier: MIT
#include "experiments/tables/table_rows.h"

#include <algorithm>
#include <charconv>

#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {
namespace {

bool ReadWhole(std::string_view field, std::uint64_t& n) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), n);
  return !field.empty() && ec == std::errc() && end == field.data() + field.size();
}

std::string_view Field(std::string_view line, std::size_t column) {
  for (std::size_t c = 0; c < column; ++c) line.remove_prefix(line.find(',') + 1);
  return line.substr(0, line.find(','));
}

// The line without its newline, when it has the table's number of fields.
bool Fields(std::string_view& line, std::size_t count) {
  if (line.empty() || line.back() != '\n') return false;
  line.remove_suffix(1);
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 == count;
}

}  // namespace

bool ReadRunsRow(std::string_view line, int largestDimSize, RunsRowKey& key) {
  static const std::size_t performed = ColumnIndex(RunsTable(), "rounds_performed");
  return Fields(line, RunsTable(largestDimSize).size()) && ReadWhole(Field(line, 0), key.index) &&
         ReadWhole(Field(line, performed), key.performed);
}

bool ReadRunRoundRow(TableKind kind, std::string_view line, int largestDimSize, RoundsRowKey& key) {
  std::size_t fields = 0;
  switch (kind) {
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
  if (std::string complaint = CheckRun(key.index); !complaint.empty()) return complaint;
  if (!line.starts_with(RunsRowStart(plan_.At(key.index)))) {
    return "run " + std::to_string(key.index) + " has settings or a seed other than the sweep gives it";
  }
  return {};
}

}  // namespace quillmere::experiments
