/*
 * Defines the columns of the rounds, sweep rounds, runs and stats tables, and how a cell becomes
 * CSV text. A column is a name, a kind and a function that reads its cell from a row, so its place
 * and its value are set together. The population columns come from one shared helper, and the
 * sweep's rounds table wraps the columns of the plain one behind a run column. The tables are
 * built on first use and then shared as constants. AppendCell trusts a column's kind to match the
 * type its function puts in the cell.
 */
#include "experiments/table_schema.h"

#include "experiments/setting_spellings.h"
#include "stats/run_log.h"

namespace quillmere::experiments {
namespace {

// Text with a comma, quote or line break is wrapped in quotes and its inner quotes doubled: a"b,c
// becomes "a""b,c". Other text goes out as it is.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

// What every table says of a population: entropy, entropy4, the census
// (freq1..freq16) and the region statistics, read by `of` from a row.
template <class Row, class Of>
void AddPopulationColumns(Table<Row>& table, Of of) {
  // The column functions hold copies of `of`, because they live on in the table after this
  // function returns.
  table.push_back({"entropy", ColumnKind::kReal, [of](const Row& r) { return Cell(of(r).entropy); }});
  // The same entropy a second time: the kind alone makes AppendCell write it through FixedPoint4
  // rather than ShortestText.
  table.push_back({"entropy4", ColumnKind::kLogged, [of](const Row& r) { return Cell(of(r).entropy); }});
  // Names count from 1 and the census from 0, so freq[0] is written as freq1.
  for (std::size_t s = 0; s < kMaxStrategies; ++s) {
    table.push_back({"freq" + std::to_string(s + 1), ColumnKind::kWhole,
                     [of, s](const Row& r) { return Cell(std::int64_t{of(r).freq[s]}); }});
  }
  table.push_back({std::string(kRegionColumnNames[0]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.regions}); }});
  table.push_back({std::string(kRegionColumnNames[1]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.largestRegion}); }});
  table.push_back({std::string(kRegionColumnNames[2]), ColumnKind::kReal,
                   [of](const Row& r) { return Cell(of(r).regions.boundary); }});
  table.push_back({std::string(kRegionColumnNames[3]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.strategiesPresent}); }});
}

// A population as a row of each kind holds it.
struct Population {
  // The entropy is copied but the census and regions are references into the row, so a Population
  // must not outlive the row it was made from.
  double entropy;
  const Census& freq;
  const RegionStats& regions;
};

// A round without a value for improved gives an empty cell, which is written as an empty field and
// so differs from 0.
Table<RoundRow> MakeRoundsTable() {
  Table<RoundRow> table{
      {"round", ColumnKind::kWhole, [](const RoundRow& r) { return Cell(std::int64_t{r.round}); }},
      {"improved", ColumnKind::kMaybeWhole,
       [](const RoundRow& r) { return r.improved ? Cell(std::int64_t{*r.improved}) : Cell(); }},
  };
  AddPopulationColumns(table, [](const RoundRow& r) { return Population{r.entropy, r.freq, r.regions}; });
  return table;
}

Table<SweepRoundRow> MakeSweepRoundsTable() {
  Table<SweepRoundRow> table{
      {"run", ColumnKind::kWhole, [](const SweepRoundRow& r) { return Cell(static_cast<std::int64_t>(r.run)); }}};
  // Taking the columns from RoundsTable keeps both tables in step: a column added there appears
  // here too, in the same order. The wrapped function is copied and handed the inner row.
  for (const Column<RoundRow>& column : RoundsTable()) {
    table.push_back(
        {column.name, column.kind, [value = column.value](const SweepRoundRow& r) { return value(r.row); }});
  }
  return table;
}

Table<RunRow> MakeRunsTable() {
  // Turns a setting's item number into its name. The index is not checked, so it must lie within
  // the list.
  const auto item = [](const std::vector<std::string>& names, int index) {
    return Cell(names[static_cast<std::size_t>(index)]);
  };
  // The order matters: the columns up to seed read only the planned run, those after it the
  // result. RunsRowStart relies on this to write the start of a row before there is a result, so a
  // column that needs the result belongs after seed.
  Table<RunRow> table{
      {"run", ColumnKind::kWhole, [](const RunRow& r) { return Cell(static_cast<std::int64_t>(r.run.index)); }},
      {"rounds", ColumnKind::kWhole, [](const RunRow& r) { return Cell(std::int64_t{r.run.settings.maxRounds}); }},
      {"pmutation", ColumnKind::kReal, [](const RunRow& r) { return Cell(r.run.settings.pMutation); }},
      {"dimsize", ColumnKind::kWhole,
       [](const RunRow& r) {
         // dimSizeItem is a position in kDimSizeValues, and the table shows the value found there.
         return Cell(std::int64_t{kDimSizeValues[static_cast<std::size_t>(r.run.settings.dimSizeItem)]});
       }},
      {"initial_dist", ColumnKind::kText,
       [item](const RunRow& r) { return item(InitialDistNames(), r.run.settings.initialDistItem); }},
      {"distance", ColumnKind::kText,
       [item](const RunRow& r) { return item(DistanceNames(), r.run.settings.distanceParItem); }},
      {"size", ColumnKind::kWhole, [](const RunRow& r) { return Cell(std::int64_t{r.run.settings.side}); }},
      {"radius", ColumnKind::kWhole,
       [](const RunRow& r) { return Cell(std::int64_t{FixedSettings(r.run.settings).Radius()}); }},
      {"replicate", ColumnKind::kWhole,
       [](const RunRow& r) { return Cell(static_cast<std::int64_t>(r.run.replicate)); }},
      {"seed", ColumnKind::kSeed, [](const RunRow& r) { return Cell(r.run.seed); }},
      {"rounds_performed", ColumnKind::kWhole, [](const RunRow& r) { return Cell(std::int64_t{r.result.rounds}); }},
      {"stop_reason", ColumnKind::kText, [](const RunRow& r) { return Cell(StopReasonText(r.result.stopReasons)); }},
  };
  // The final entropy comes from the run's result, while the census and regions come from the last
  // round row kept with it.
  AddPopulationColumns(table, [](const RunRow& r) {
    return Population{r.result.finalEntropy, r.last.freq, r.last.regions};
  });
  return table;
}

Table<PopulationRow> MakeStatsTable() {
  Table<PopulationRow> table{{"file", ColumnKind::kText, [](const PopulationRow& r) { return Cell(r.file); }}};
  AddPopulationColumns(table, [](const PopulationRow& r) { return Population{r.entropy, r.freq, r.regions}; });
  return table;
}

}  // namespace

const Table<RoundRow>& RoundsTable() {
  // A local static is built once, even when several threads ask for it first at the same moment;
  // afterwards it is only read.
  static const Table<RoundRow> table = MakeRoundsTable();
  return table;
}

const Table<SweepRoundRow>& SweepRoundsTable() {
  // Building this table calls RoundsTable, which must therefore never depend on this one.
  static const Table<SweepRoundRow> table = MakeSweepRoundsTable();
  return table;
}

const Table<RunRow>& RunsTable() {
  static const Table<RunRow> table = MakeRunsTable();
  return table;
}

const Table<PopulationRow>& StatsTable() {
  static const Table<PopulationRow> table = MakeStatsTable();
  return table;
}

// For the kinds other than whole numbers, std::get throws if the cell holds another type, so a
// column whose kind and function disagree fails at its first cell.
void AppendCell(std::string& out, ColumnKind kind, const Cell& cell) {
  switch (kind) {
    case ColumnKind::kWhole:
    case ColumnKind::kMaybeWhole:
      // An empty cell adds nothing, which leaves the field blank.
      if (const auto* n = std::get_if<std::int64_t>(&cell)) out += std::to_string(*n);
      return;
    // Seeds use the whole unsigned 64-bit range; as a signed number, one of 2^63 or more would
    // come out negative.
    case ColumnKind::kSeed: out += std::to_string(std::get<std::uint64_t>(cell)); return;
    case ColumnKind::kReal: out += ShortestText(std::get<double>(cell)); return;
    case ColumnKind::kLogged: out += FixedPoint4(std::get<double>(cell)); return;
    case ColumnKind::kText: out += CsvField(std::get<std::string>(cell)); return;
  }
}

// Gives the part of a runs row that the plan alone determines. The result stays at its defaults
// and is not read, since the fields stop with seed: that is column 9 counting from 0, so 10 fields
// are written.
std::string RunsRowStart(const PlannedRun& run) {
  std::string start;
  RunRow row;
  row.run = run;
  AppendFields(start, RunsTable(), row, ColumnIndex(RunsTable(), "seed") + 1);
  return start;
}

}  // namespace quillmere::experiments
