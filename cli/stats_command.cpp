// SPDX-License-Identifier: MIT
#include "cli/stats_command.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/exit_codes.h"
#include "experiments/files/checked_stream.h"
#include "experiments/files/distinct_outputs.h"
#include "experiments/files/file_output.h"
#include "experiments/files/world_file.h"
#include "experiments/tables/table_schema.h"
#include "model/initial_population.h"
#include "stats/census.h"
#include "stats/entropy.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// The smallest DimSize whose strategies hold every digit of a population
// read as DimSize 4: a file of any DimSize a run dumps is read as that run's.
int SmallestDimSize(const TWorld& world) {
  int largest = 0;
  for (int Y = 1; Y <= world.Side(); ++Y)
    for (int X = 1; X <= world.Side(); ++X) largest = std::max(largest, StrategyNumberOf(world(X, Y).Strategy, 4));
  int dimSize = 1;
  while (dimSize < kLargestFileDimSize && largest > 1 << dimSize) ++dimSize;
  return dimSize;
}

// Reads one population into `model`, its DimSize given or else the smallest
// whose strategies hold every digit.
Status LoadPopulation(const std::string& path, const std::string& text, std::optional<int> dimSize, Model& model) {
  Status read = ParseWorldText(path, text, dimSize.value_or(kLargestFileDimSize), model.World);
  if (read.Ok() && !dimSize) {
    // Traits are laid out by DimSize: read again as the one that fits.
    dimSize = SmallestDimSize(model.World);
    read = ParseWorldText(path, text, *dimSize, model.World);
  }
  if (read.Ok()) SetUpStrategySpaceOf(model, *dimSize);
  return read;
}

}  // namespace

namespace {

constexpr const char* kStatsOnStandardOutput = "standard output holds the table of stats; give a file name";

}  // namespace

void AddStatsCommand(CLI::App& app, StatsOptions& options) {
  CLI::App* stats = app.add_subcommand("stats", "Census, entropy and regions of saved populations, as CSV");
  stats->add_option("files", options.files, "Populations in the --dump-world form ('-': standard input)")
      ->required()
      ->type_name("FILE");
  AddWholeNumberOption(*stats, "--dimsize", options.dimSize, 1, kLargestFileDimSize,
                       "a DimSize from 1 to 4 (a digit per agent)",
                       "How to read the digits: 1 to 4 (default: the smallest that fits)")
      ->type_name("D");
  stats
      ->add_option("--region-sizes", options.regionSizesPath,
                   "Also write every file's regions by strategy and size to FILE (file,strategy,size,count)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator())
      ->check(NoStandardStreamValidator(kStatsOnStandardOutput));
  stats
      ->add_option("--correlation", options.correlationPath,
                   "Also write every file's spatial correlation to FILE (file,separation,same_strategy,"
                   "trait_overlap,census_share,correlation_length)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator())
      ->check(NoStandardStreamValidator(kStatsOnStandardOutput));
  AddCorrelationDistanceOption(*stats, options.correlationDistance);
  stats->get_option("--correlation-distance")->needs(stats->get_option("--correlation"));
}

namespace {

// The long tables of the measures (--region-sizes, --correlation), kept
// until the end and then written whole, with the files read so far.
class MeasureTables {
 public:
  explicit MeasureTables(const StatsOptions& options)
      : options_(options),
        regionSizes_(HeaderLine(FileRegionSizesTable())),
        correlation_(HeaderLine(FileCorrelationTable())) {}

  void Measure(const std::string& file, const Model& model) {
    if (!options_.regionSizesPath.empty()) {
      for (const RegionSizeCount& entry : MeasureRegionSizes(regions_, model).byStrategy) {
        AppendRow(regionSizes_, FileRegionSizesTable(), Keyed<std::string, RegionSizeCount>{file, entry});
      }
    }
    if (!options_.correlationPath.empty()) {
      const SpatialCorrelation measured = correlationCounter_.Measure(model, options_.correlationDistance);
      for (const CorrelationPoint& point : CorrelationPoints(measured)) {
        AppendRow(correlation_, FileCorrelationTable(), Keyed<std::string, CorrelationPoint>{file, point});
      }
    }
  }

  // The first failure, or none.
  Status Write() const {
    std::string failure;
    if (!options_.regionSizesPath.empty() && !WriteWholeFile(options_.regionSizesPath, regionSizes_, false, failure)) {
      return WriteFailure(failure);
    }
    if (!options_.correlationPath.empty() && !WriteWholeFile(options_.correlationPath, correlation_, false, failure)) {
      return WriteFailure(failure);
    }
    return {};
  }

 private:
  const StatsOptions& options_;
  std::string regionSizes_;
  std::string correlation_;
  RegionCounter regions_;
  CorrelationCounter correlationCounter_;
};

}  // namespace

// Each file's row is written as soon as it is read, so a file that cannot be
// read stops the table after the rows of those before it; the header comes
// with the first row. The measures' tables hold the same files.
int ExecuteStats(const StatsOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string twice =
      CheckDistinctOutputs({{"--region-sizes", options.regionSizesPath}, {"--correlation", options.correlationPath}});
  if (!twice.empty()) return Report(err, UsageFailure(twice));
  CheckedStream table(out, "standard output");
  auto model = std::make_unique<Model>();
  RegionCounter regions;
  if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
    return Report(err, UsageFailure("'-' (standard input) is given more than once: it can be read once"));
  }
  MeasureTables measures(options);
  bool first = true;
  for (const std::string& path : options.files) {
    std::string text;
    // Read once, so a pipe works, and no further than a population can reach.
    Status read = ReadWorldInput(path, in, text);
    if (read.Ok()) read = LoadPopulation(path, text, options.dimSize, *model);
    if (!read.Ok()) {
      if (const Status written = measures.Write(); !written.Ok()) Report(err, written.Why());
      return Report(err, read.Why());
    }
    measures.Measure(path, *model);
    CountStrategies(*model);
    double entropy = 0.0;
    ComputeEntropy(*model, entropy);
    std::string rows = first ? HeaderLine(StatsTable()) : std::string();
    first = false;
    AppendRow(rows, StatsTable(), PopulationRow{path, entropy, CensusOf(*model), regions.Measure(*model)});
    table.Write(rows);
    if (table.Failed()) return Report(err, WriteFailure(table.Failure()));
  }
  if (const Status written = measures.Write(); !written.Ok()) return Report(err, written.Why());
  return kExitOk;
}

}  // namespace quillmere::cli
