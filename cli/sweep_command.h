// SPDX-License-Identifier: MIT
#pragma once
// `quillmere-cli sweep`: every combination of listed settings (or the points
// of a design) times the replicates, run in parallel, streamed as tables into an output folder that
// survives interruption (see experiments/settings/sweep_plan.h, table_schema.h, sweep_folder.h).

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/choice_options.h"
#include "cli/movie_options.h"
#include "experiments/settings/sweep_plan.h"

namespace CLI {
class App;
}

namespace quillmere::cli {

struct SweepOptions {
  experiments::SettingsLists lists;
  std::uint64_t replicates = 1;
  std::optional<std::uint64_t> seed;  // absent: the folder's seed on resume, else the time of day
  unsigned threads = 0;               // 0: one per hardware thread
  std::string outDir;
  bool resume = false;
  std::string shard;       // "K/N"; empty: the whole sweep
  std::string worldPath;   // empty: random starting populations
  std::string pointsPath;  // empty: the grid of the lists; else a design's points (CSV)
  // The points read from pointsPath; the lists then hold one value each, for the points' other settings.
  std::shared_ptr<const experiments::Points> points;
  std::vector<std::string> pointColumns;  // the settings the points file gives
  bool images = false;
  bool movies = false;
  std::string movieFormat = "mp4";  // with movies: the extension of each
  MovieOptions movie;               // with movies: their timing (the path is each run's own)
  std::string progress = "auto";    // auto|always|never
  int checkpointEvery = 0;          // keep each run's checkpoint after every N-th round; 0: not asked
  bool regionSizes = false;         // write region_sizes.csv: each run's final region sizes
  bool correlation = false;         // write correlation.csv: each run's final spatial correlation
  int correlationDistance = LargestRadius(kGridSize);  // its largest distance (capped by each side)
  // The options of the plan given, as "--rounds" (none: --resume takes the folder's plan).
  std::vector<std::string> planOptionsGiven;
  bool sizeGiven = false;    // else a --world file gives the side
  std::string slurmScript;   // write the sweep as a Slurm array job here instead of running it
  std::uint64_t shards = 0;  // with slurmScript: its array tasks
  std::string slurmTime = "04:00:00";
};

void AddSweepCommand(CLI::App& app, SweepOptions& options);

// `in` is read for an input given as "-" (--world, --points).
int ExecuteSweep(const SweepOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
