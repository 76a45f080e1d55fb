#pragma once
// The runner's tables as columns: for each column of `run --csv`, rounds.csv
// and runs.csv, under its name and in its order, a NumPy array of the
// numbers the runner writes, as pandas reads its files. Whole numbers are
// int64 (the seed uint64), the rest float64: `improved` is NaN for round 0,
// which the runner leaves empty, and `entropy4` is the log's four-decimal
// value. The settings' spellings and the stop reason are str objects.
// Rows are added without the interpreter lock; Take needs it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "cli/csv_writer.h"

namespace quillmere::python {

namespace py = pybind11;

// The columns that describe a population: entropy, entropy4, the census
// (freq1..freq16) and the region statistics.
class PopulationColumns {
 public:
  void Add(double entropy, const cli::Census& freq, const RegionStats& regions);
  void MoveInto(std::vector<py::object>& columns);

 private:
  std::vector<double> entropy_;
  std::vector<double> entropy4_;
  std::array<std::vector<std::int64_t>, kMaxStrategies> freq_;
  std::vector<std::int64_t> regions_;
  std::vector<std::int64_t> largestRegion_;
  std::vector<double> boundary_;
  std::vector<std::int64_t> strategiesPresent_;
};

// rounds.csv, or with `withRun` false the table of `run --csv`.
class RoundColumns {
 public:
  explicit RoundColumns(bool withRun) : withRun_(withRun) {}
  void Add(std::uint64_t run, const cli::RoundRow& row);
  py::dict Take();

 private:
  bool withRun_;
  std::vector<std::int64_t> run_;
  std::vector<std::int64_t> round_;
  std::vector<double> improved_;
  PopulationColumns population_;
};

// runs.csv.
class RunColumns {
 public:
  void Add(const cli::RunRow& row);
  py::dict Take();

 private:
  std::vector<std::int64_t> run_;
  std::vector<std::int64_t> rounds_;
  std::vector<double> pMutation_;
  std::vector<std::int64_t> dimSize_;
  std::vector<std::string> initialDist_;
  std::vector<std::string> distance_;
  std::vector<std::int64_t> size_;
  std::vector<std::int64_t> radius_;
  std::vector<std::int64_t> replicate_;
  std::vector<std::uint64_t> seed_;
  std::vector<std::int64_t> roundsPerformed_;
  std::vector<std::string> stopReason_;
  PopulationColumns population_;
};

}  // namespace quillmere::python
