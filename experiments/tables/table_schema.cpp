// SPDX-License-Identifier: MIT
#include "experiments/tables/table_schema.h"

#include "experiments/settings/setting_spellings.h"
#include "stats/run_log.h"

namespace quillmere::experiments {
namespace {

// Text with a comma, quote, CR or LF is wrapped in quotes and its own quotes are doubled: a"b,c
// becomes "a""b,c". Other text, the empty one included, goes out unchanged.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

// What every table says of a population: entropy, entropy4, the census
// (freq1..freq16) and the region statistics, read by `of` from a row.
template <class Row, class Of>
void AddPopulationColumns(Table<Row>& table, int largestDimSize, Of of) {
  table.push_back({"entropy", ColumnKind::kReal, [of](const Row& r) { return Cell(of(r).entropy); }});
  // The same double as entropy; the kind alone makes AppendCell write it through FixedPoint4.
  table.push_back({"entropy4", ColumnKind::kLogged, [of](const Row& r) { return Cell(of(r).entropy); }});
  // The floor at kWindowDimSize keeps the header of small runs the same: DimSize 2 or 4 gives 1 <<
  // 4 = 16 columns, DimSize 6 gives 64.
  const std::size_t strategies = std::size_t{1} << std::max(largestDimSize, kWindowDimSize);
  for (std::size_t s = 0; s < strategies; ++s) {
    // Names count from 1 and the census from 0, so freq1 reads s = 0. The value functions run long
    // after this loop, hence `of` and `s` are captured by value.
    table.push_back({"freq" + std::to_string(s + 1), ColumnKind::kWhole,
                     [of, s](const Row& r) { return Cell(std::int64_t{CountOf(of(r).freq, s)}); }});
  }
  // The four names are taken by position, so the order of kRegionColumnNames and of the values
  // read here must change together.
  table.push_back({std::string(kRegionColumnNames[0]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.regions}); }});
  table.push_back({std::string(kRegionColumnNames[1]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.largestRegion}); }});
  table.push_back({std::string(kRegionColumnNames[2]), ColumnKind::kReal,
                   [of](const Row& r) { return Cell(of(r).regions.boundary); }});
  table.push_back({std::string(kRegionColumnNames[3]), ColumnKind::kWhole,
                   [of](const Row& r) { return Cell(std::int64_t{of(r).regions.strategiesPresent}); }});
}

// Each trait's share, empty for traits beyond the population's DimSize, read by `of` from a row.
template <class Row, class Of>
void AddTraitColumns(Table<Row>& table, int largestDimSize, Of of) {
  for (int k = 1; k <= std::max(largestDimSize, kWindowDimSize); ++k) {
    table.push_back({"trait" + std::to_string(k), ColumnKind::kMaybeReal, [k, of](const Row& r) {
                       const std::vector<double>& shares = of(r);
                       const auto trait = static_cast<std::size_t>(k - 1);
                       // With shares for 3 traits, trait4 looks at index 3, which is past the end,
                       // and gives an empty cell; kMaybeReal lets AppendCell write that as
                       // nothing.
                       return trait < shares.size() ? Cell(shares[trait]) : Cell();
                     }});
  }
}

// A population as a row of each kind holds it.
struct Population {
  double entropy;
  // References, because a Population is built anew for each cell and should not copy the census.
  // It is valid only as long as the row it was made from, so the column functions use it within
  // one expression.
  const Census& freq;
  const RegionStats& regions;
};

// The order in which columns are added is the order of the header and of the fields in a row.
Table<RoundRow> MakeRoundsTable(int largestDimSize) {
  Table<RoundRow> table{
      {"round", ColumnKind::kWhole, [](const RoundRow& r) { return Cell(std::int64_t{r.round}); }},
      {"improved", ColumnKind::kMaybeWhole,
       [](const RoundRow& r) { return r.improved ? Cell(std::int64_t{*r.improved}) : Cell(); }},
  };
  AddPopulationColumns(table, largestDimSize, [](const RoundRow& r) {
    return Population{r.entropy, r.freq, r.regions};
  });
  // The spelled-out return type matters: without it the lambda would return a copy of the whole
  // vector for every trait cell.
  AddTraitColumns(table, largestDimSize, [](const RoundRow& r) -> const std::vector<double>& { return r.traitShares; });
  return table;
}

// Built from the finished rounds table, so a column added there appears here too. Each value
// function is copied and handed the inner `row`. `longest` is not carried over, which is right as
// long as the rounds table has no text column.
Table<SweepRoundRow> MakeSweepRoundsTable(int largestDimSize) {
  Table<SweepRoundRow> table{
      {"run", ColumnKind::kWhole, [](const SweepRoundRow& r) { return Cell(static_cast<std::int64_t>(r.run)); }}};
  for (const Column<RoundRow>& column : RoundsTable(largestDimSize)) {
    table.push_back(
        {column.name, column.kind, [value = column.value](const SweepRoundRow& r) { return value(r.row); }});
  }
  return table;
}

// A setting as its column holds it: as its axis spells it, the radius as
// the number it stands for on the run's side.
Cell SettingCell(const SettingAxis& axis, const Settings& settings) {
  // A copy, since the radius is replaced before the axis writes it and the row's settings must
  // stay as they are.
  Settings shown = settings;
  shown.radius = RadiusOf(settings);
  const std::string text = axis.write(shown);
  switch (axis.kind) {
    // The text is parsed back into a number so that the cell holds the alternative its column kind
    // expects. An axis of kind kWhole must therefore write something std::stoll accepts, and a
    // kReal one something ReadDecimal can read, as its result is dereferenced unchecked.
    case AxisKind::kWhole: return Cell(std::int64_t{std::stoll(text)});
    case AxisKind::kReal: return Cell(*ReadDecimal(text));
    case AxisKind::kText: return Cell(text);
  }
  return Cell(text);
}

// Must agree with the alternatives SettingCell returns: a kReal column given a text cell would
// make std::get throw in AppendCell.
ColumnKind ColumnKindOf(AxisKind kind) {
  switch (kind) {
    case AxisKind::kWhole: return ColumnKind::kWhole;
    case AxisKind::kReal: return ColumnKind::kReal;
    case AxisKind::kText: return ColumnKind::kText;
  }
  return ColumnKind::kText;
}

// The settings' columns: those of the axes the runs table shows.
void AddSettingsColumns(Table<RunRow>& table) {
  for (const SettingAxis& axis : SettingAxes()) {
    if (axis.shown == AxisShown::kWhereUsed) continue;
    const ColumnKind kind = ColumnKindOf(axis.kind);
    // The function keeps a reference to the axis, so the registry's entries must outlive the
    // table. A text column reserves at least the 24 characters of a real: a longestText of 10
    // gives 24, one of 30 gives 30. Other kinds leave 0, because LongestLine asks LongestCell for
    // them.
    table.push_back(
        {std::string(axis.column), kind, [&axis](const RunRow& r) { return SettingCell(axis, r.run.settings); },
         kind == ColumnKind::kText ? std::max(LongestCell(ColumnKind::kReal), axis.longestText) : std::size_t{0}});
  }
}

// The columns known from the plan come first, through `seed`, and the results after them.
// RunsRowStart depends on this split, so a result column must not be put before `seed`.
Table<RunRow> MakeRunsTable(int largestDimSize) {
  Table<RunRow> table{
      {"run", ColumnKind::kWhole, [](const RunRow& r) { return Cell(static_cast<std::int64_t>(r.run.index)); }}};
  AddSettingsColumns(table);
  // Kept apart because the settings columns go between `run` and these. The longest stop_reason is
  // measured by spelling all four flags at once; a new flag has to join that expression, or
  // LongestLine could come out too short for a valid row.
  const Table<RunRow> results{
      {"replicate", ColumnKind::kWhole,
       [](const RunRow& r) { return Cell(static_cast<std::int64_t>(r.run.replicate)); }},
      {"seed", ColumnKind::kSeed, [](const RunRow& r) { return Cell(r.run.seed); }},
      {"rounds_performed", ColumnKind::kWhole, [](const RunRow& r) { return Cell(std::int64_t{r.result.rounds}); }},
      {"stop_reason", ColumnKind::kText, [](const RunRow& r) { return Cell(StopReasonText(r.result.stopReasons)); },
       StopReasonText(kStopRoundLimit | kStopNoChange | kStopUniform | kStopInterrupted).size()},
  };
  table.insert(table.end(), results.begin(), results.end());
  AddPopulationColumns(table, largestDimSize, [](const RunRow& r) {
    return Population{r.result.finalEntropy, r.last.freq, r.last.regions};
  });
  return table;
}

// The `file` column declares no longest text, so LongestLine is no bound for the rows of this
// table.
Table<PopulationRow> MakeStatsTable(int largestDimSize) {
  Table<PopulationRow> table{{"file", ColumnKind::kText, [](const PopulationRow& r) { return Cell(r.file); }}};
  AddPopulationColumns(table, largestDimSize, [](const PopulationRow& r) {
    return Population{r.entropy, r.freq, r.regions};
  });
  AddTraitColumns(table, largestDimSize,
                  [](const PopulationRow& r) -> const std::vector<double>& { return r.traitShares; });
  return table;
}

// Every table once per census width: DimSize 4 (and below) to the largest,
// built on first use, which the language makes safe from any thread.
template <class Row>
const Table<Row>& TableFor(int largestDimSize, Table<Row> (*make)(int)) {
  // There is one such static for each Row type, not for each `make`: the first function passed
  // fills it for good. Two tables of the same Row type therefore cannot both go through here.
  // Building the sweep rounds table calls this for RoundRow, which is a different static, so the
  // initialisation does not re-enter itself.
  static const auto tables = [make] {
    std::array<Table<Row>, kLargestDimSize - kWindowDimSize + 1> made;
    for (std::size_t k = 0; k < made.size(); ++k) made[k] = make(kWindowDimSize + static_cast<int>(k));
    return made;
  }();
  // Widths outside the range take the nearest table: with a window of 4, DimSize 3 gives index 0
  // and DimSize 6 index 2, while anything above kLargestDimSize gets the last one.
  return tables[static_cast<std::size_t>(std::clamp(largestDimSize, kWindowDimSize, kLargestDimSize) - kWindowDimSize)];
}

}  // namespace

const Table<RoundRow>& RoundsTable(int largestDimSize) { return TableFor(largestDimSize, MakeRoundsTable); }

Table<RoundRow> RoundsTable(int largestDimSize, const std::vector<const SettingAxis*>& changed) {
  // A copy, so the extra columns do not end up in the shared table.
  Table<RoundRow> table = RoundsTable(largestDimSize);
  for (const SettingAxis* axis : changed) {
    const ColumnKind kind = ColumnKindOf(axis->kind);
    // Reads the settings stored in each row, so the value can differ from round to round. The axis
    // pointer is copied, so `changed` itself may go away but the axis may not.
    table.push_back(
        {std::string(axis->column), kind, [axis](const RoundRow& r) { return SettingCell(*axis, r.settings); },
         kind == ColumnKind::kText ? std::max(LongestCell(ColumnKind::kReal), axis->longestText) : std::size_t{0}});
  }
  return table;
}

// The outer loop runs over the registry, not the changes: two changes of one setting still give
// one entry, and no changes give an empty list.
std::vector<const SettingAxis*> ChangedAxes(const std::vector<ScheduledChange>& changes) {
  std::vector<const SettingAxis*> changed;
  for (const SettingAxis& axis : SettingAxes()) {
    if (std::any_of(changes.begin(), changes.end(), [&](const ScheduledChange& c) { return c.setting == axis.name; })) {
      changed.push_back(&axis);
    }
  }
  return changed;
}

const Table<SweepRoundRow>& SweepRoundsTable(int largestDimSize) {
  return TableFor(largestDimSize, MakeSweepRoundsTable);
}

const Table<RunRow>& RunsTable(int largestDimSize) { return TableFor(largestDimSize, MakeRunsTable); }

const Table<PopulationRow>& StatsTable(int largestDimSize) { return TableFor(largestDimSize, MakeStatsTable); }

namespace {

Table<RegionSizeCount> MakeRegionSizesTable() {
  return {
      {"strategy", ColumnKind::kWhole, [](const RegionSizeCount& r) { return Cell(std::int64_t{r.strategy}); }},
      {"region_size", ColumnKind::kWhole, [](const RegionSizeCount& r) { return Cell(std::int64_t{r.size}); }},
      {"count", ColumnKind::kWhole, [](const RegionSizeCount& r) { return Cell(std::int64_t{r.count}); }},
  };
}

Table<CorrelationPoint> MakeCorrelationTable() {
  return {
      {"separation", ColumnKind::kWhole, [](const CorrelationPoint& r) { return Cell(std::int64_t{r.distance}); }},
      {"same_strategy", ColumnKind::kReal, [](const CorrelationPoint& r) { return Cell(r.sameStrategy); }},
      {"trait_overlap", ColumnKind::kReal, [](const CorrelationPoint& r) { return Cell(r.traitOverlap); }},
      {"census_share", ColumnKind::kReal, [](const CorrelationPoint& r) { return Cell(r.censusShare); }},
      {"correlation_length", ColumnKind::kMaybeWhole,
       [](const CorrelationPoint& r) { return r.length ? Cell(std::int64_t{*r.length}) : Cell(); }},
  };
}

std::int64_t KeyCell(std::int32_t round) { return round; }
// Whole-number columns hold int64, so the unsigned run number is converted; it keeps its value up
// to 2^63-1.
std::int64_t KeyCell(std::uint64_t run) { return static_cast<std::int64_t>(run); }
const std::string& KeyCell(const std::string& file) { return file; }

// `columns` after a first column `name`, read from the row's key.
template <class Key, class Row>
Table<Keyed<Key, Row>> WithKey(const char* name, ColumnKind kind, const Table<Row>& columns) {
  // The overload of KeyCell picks the cell's alternative from the key's type, and `kind` must
  // match it: kWhole for the integers, kText for a string.
  Table<Keyed<Key, Row>> table{{name, kind, [](const Keyed<Key, Row>& r) { return Cell(KeyCell(r.key)); }}};
  for (const Column<Row>& column : columns) {
    table.push_back(
        {column.name, column.kind, [value = column.value](const Keyed<Key, Row>& r) { return value(r.row); }});
  }
  return table;
}

}  // namespace

const Table<RegionSizeCount>& RegionSizesTable() {
  static const Table<RegionSizeCount> table = MakeRegionSizesTable();
  return table;
}

const Table<CorrelationPoint>& CorrelationTable() {
  static const Table<CorrelationPoint> table = MakeCorrelationTable();
  return table;
}

const Table<Keyed<std::int32_t, RegionSizeCount>>& RoundRegionSizesTable() {
  static const auto table = WithKey<std::int32_t>("round", ColumnKind::kWhole, RegionSizesTable());
  return table;
}

const Table<Keyed<std::int32_t, CorrelationPoint>>& RoundCorrelationTable() {
  static const auto table = WithKey<std::int32_t>("round", ColumnKind::kWhole, CorrelationTable());
  return table;
}

const Table<Keyed<std::string, RegionSizeCount>>& FileRegionSizesTable() {
  static const auto table = WithKey<std::string>("file", ColumnKind::kText, RegionSizesTable());
  return table;
}

const Table<Keyed<std::string, CorrelationPoint>>& FileCorrelationTable() {
  static const auto table = WithKey<std::string>("file", ColumnKind::kText, CorrelationTable());
  return table;
}

const Table<RunRoundKeyed<RegionSizeCount>>& SweepRegionSizesTable() {
  // Keys an already keyed table, so the header starts run,round,strategy. The outer function
  // passes r.row on, and the inner one reads the round or unwraps once more.
  static const auto table = WithKey<std::uint64_t>("run", ColumnKind::kWhole, RoundRegionSizesTable());
  return table;
}

const Table<RunRoundKeyed<CorrelationPoint>>& SweepCorrelationTable() {
  static const auto table = WithKey<std::uint64_t>("run", ColumnKind::kWhole, RoundCorrelationTable());
  return table;
}

std::size_t LongestCell(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kWhole:
    case ColumnKind::kMaybeWhole:
    case ColumnKind::kSeed: return 20;  // -9223372036854775808, 18446744073709551615
    case ColumnKind::kReal:
    case ColumnKind::kMaybeReal: return 24;  // -2.2250738585072014e-308
    case ColumnKind::kLogged: return 64;     // FixedPoint4's buffer
    case ColumnKind::kText: break;
  }
  // Text has no limit by kind; LongestLine uses the column's own `longest` instead.
  return 0;
}

// Kinds that may be empty are read with get_if and write nothing for an empty cell. Whole numbers
// share that branch, so a wrong alternative there leaves an empty field, while the seed, real,
// logged and text kinds throw.
void AppendCell(std::string& out, ColumnKind kind, const Cell& cell) {
  switch (kind) {
    case ColumnKind::kWhole:
    case ColumnKind::kMaybeWhole:
      if (const auto* n = std::get_if<std::int64_t>(&cell)) out += std::to_string(*n);
      return;
    case ColumnKind::kMaybeReal:
      if (const auto* x = std::get_if<double>(&cell)) out += ShortestText(*x);
      return;
    case ColumnKind::kSeed: out += std::to_string(std::get<std::uint64_t>(cell)); return;
    case ColumnKind::kReal: out += ShortestText(std::get<double>(cell)); return;
    case ColumnKind::kLogged: out += FixedPoint4(std::get<double>(cell)); return;
    case ColumnKind::kText: out += CsvField(std::get<std::string>(cell)); return;
  }
}

// Only `run` is filled in, which is enough because no column up to `seed` reads the results. The
// default table serves every census width, since the freq columns come later. The closing comma
// makes the start exact: one ending in seed "7," does not match a row with seed "70,".
std::string RunsRowStart(const PlannedRun& run) {
  std::string start;
  RunRow row;
  row.run = run;
  AppendFields(start, RunsTable(), row, ColumnIndex(RunsTable(), "seed") + 1);
  return start;
}

}  // namespace quillmere::experiments
