// SPDX-License-Identifier: MIT
#pragma once
// `quillmere-cli run`: one run with the window's five settings, its log on
// stdout exactly as the window's log shows it. Data asked for on stdout (the
// population, the table of rounds) has stdout to itself, so it pipes into
// another command; the log then goes to stderr.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/movie_options.h"
#include "experiments/outputs/run_images.h"
#include "experiments/settings/settings_lists.h"
#include "model/settings.h"

namespace CLI {
class App;
}

namespace quillmere::cli {

struct RunOptions {
  Settings settings = DefaultSettings();               // the radius resolved on the run's side
  std::optional<std::uint64_t> seed;                   // absent: drawn from the system's entropy
  std::string dumpWorldPath;                           // "-" for stdout
  experiments::ImagePaths images;                      // PNG files of the final map and chart
  std::string worldPath;                               // starting population; empty: random
  std::string csvPath;                                 // table of rounds; "-": stdout
  bool quiet = false;                                  // no log
  std::string regionSizesPath;                         // the region-size distribution's table
  std::string correlationPath;                         // the spatial correlation's table
  bool measureEveryRound = false;                      // those tables after every round, else of the final population
  int correlationDistance = LargestRadius(kGridSize);  // the correlation's largest distance (capped by the side)
  std::string checkpointPath;                          // the run's state at its end (and every checkpointEvery rounds)
  int checkpointEvery = 0;
  std::string fromPath;                    // go on from this checkpoint
  bool roundsGiven = false;                // with fromPath: the limit replaces the checkpoint's
  std::vector<std::string> changesGiven;   // options of settings that a run from a checkpoint refuses
  std::vector<std::string> picturesGiven;  // and of pictures, which would lack its first rounds
  bool sizeGiven = false;                  // else a --world file gives the side
  std::string progress = "auto";           // auto (large worlds on a terminal), always, never
  std::vector<std::string> changes;        // --change ROUND:SETTING=VALUE, as given
  MovieOptions movie;                      // a movie of the run; empty path: none
};

void AddRunCommand(CLI::App& app, RunOptions& options);

// `in` is read for an input given as "-" (--world, --from).
int ExecuteRun(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
