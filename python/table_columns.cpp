#include "python/table_columns.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <pybind11/stl.h>

#include "cli/choice_options.h"
#include "python/numpy_arrays.h"
#include "stats/run_log.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// The column names of a header line, in order.
std::vector<std::string> ColumnNames(std::string header) {
  if (!header.empty() && header.back() == '\n') header.pop_back();
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma = header.find(','); comma != std::string::npos; comma = header.find(',', start)) {
    names.push_back(header.substr(start, comma - start));
    start = comma + 1;
  }
  names.push_back(header.substr(start));
  return names;
}

// The columns under the header's names; they must match one to one.
py::dict Table(const std::string& header, std::vector<py::object>& columns) {
  const std::vector<std::string> names = ColumnNames(header);
  if (names.size() != columns.size()) throw std::logic_error("the columns do not match the header: " + header);
  py::dict table;
  for (std::size_t i = 0; i < names.size(); ++i) table[py::str(names[i])] = std::move(columns[i]);
  return table;
}

py::object StrColumn(std::vector<std::string>& values) {
  py::object column = py::module_::import("numpy").attr("array")(py::cast(values), "dtype"_a = "object");
  values.clear();
  return column;
}

// The entropy as the log prints it, read back as a number.
double LoggedEntropy(double entropy) {
  const std::string text = FixedPoint4(entropy);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void PopulationColumns::Add(double entropy, const cli::Census& freq, const RegionStats& regions) {
  entropy_.push_back(entropy);
  entropy4_.push_back(LoggedEntropy(entropy));
  for (std::size_t s = 0; s < freq.size(); ++s) freq_[s].push_back(freq[s]);
  regions_.push_back(regions.regions);
  largestRegion_.push_back(regions.largestRegion);
  boundary_.push_back(regions.boundary);
  strategiesPresent_.push_back(regions.strategiesPresent);
}

void PopulationColumns::MoveInto(std::vector<py::object>& columns) {
  columns.push_back(ArrayOf(std::move(entropy_)));
  columns.push_back(ArrayOf(std::move(entropy4_)));
  for (auto& count : freq_) columns.push_back(ArrayOf(std::move(count)));
  columns.push_back(ArrayOf(std::move(regions_)));
  columns.push_back(ArrayOf(std::move(largestRegion_)));
  columns.push_back(ArrayOf(std::move(boundary_)));
  columns.push_back(ArrayOf(std::move(strategiesPresent_)));
}

void RoundColumns::Add(std::uint64_t run, const cli::RoundRow& row) {
  if (withRun_) run_.push_back(static_cast<std::int64_t>(run));
  round_.push_back(row.round);
  improved_.push_back(row.improved ? *row.improved : std::nan(""));
  population_.Add(row.entropy, row.freq, row.regions);
}

py::dict RoundColumns::Take() {
  std::vector<py::object> columns;
  if (withRun_) columns.push_back(ArrayOf(std::move(run_)));
  columns.push_back(ArrayOf(std::move(round_)));
  columns.push_back(ArrayOf(std::move(improved_)));
  population_.MoveInto(columns);
  return Table(withRun_ ? cli::SweepRoundsHeader() : cli::RoundsHeader(), columns);
}

void RunColumns::Add(const cli::RunRow& row) {
  const cli::PlannedRun& run = row.run;
  run_.push_back(static_cast<std::int64_t>(run.index));
  rounds_.push_back(run.settings.maxRounds);
  pMutation_.push_back(run.settings.pMutation);
  dimSize_.push_back(kDimSizeValues[static_cast<std::size_t>(run.settings.dimSizeItem)]);
  initialDist_.push_back(cli::InitialDistNames()[static_cast<std::size_t>(run.settings.initialDistItem)]);
  distance_.push_back(cli::DistanceNames()[static_cast<std::size_t>(run.settings.distanceParItem)]);
  size_.push_back(run.settings.side);
  radius_.push_back(FixedSettings(run.settings).Radius());
  replicate_.push_back(static_cast<std::int64_t>(run.replicate));
  seed_.push_back(run.seed);
  roundsPerformed_.push_back(row.result.rounds);
  stopReason_.push_back(cli::StopReasonText(row.result.stopReasons));
  population_.Add(row.result.finalEntropy, row.finalFreq, row.finalRegions);
}

py::dict RunColumns::Take() {
  std::vector<py::object> columns;
  columns.push_back(ArrayOf(std::move(run_)));
  columns.push_back(ArrayOf(std::move(rounds_)));
  columns.push_back(ArrayOf(std::move(pMutation_)));
  columns.push_back(ArrayOf(std::move(dimSize_)));
  columns.push_back(StrColumn(initialDist_));
  columns.push_back(StrColumn(distance_));
  columns.push_back(ArrayOf(std::move(size_)));
  columns.push_back(ArrayOf(std::move(radius_)));
  columns.push_back(ArrayOf(std::move(replicate_)));
  columns.push_back(ArrayOf(std::move(seed_)));
  columns.push_back(ArrayOf(std::move(roundsPerformed_)));
  columns.push_back(StrColumn(stopReason_));
  population_.MoveInto(columns);
  return Table(cli::RunsHeader(), columns);
}

}  // namespace quillmere::python
