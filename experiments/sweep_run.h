#pragma once
// One run of a sweep, on the calling thread with its own Model: its rows of
// both tables and, when asked for, its final map and chart as PNG files and
// its movie. A run stopped from outside has no runs row, so it is never taken
// for a finished run: a resumed sweep makes it again.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "experiments/failure.h"
#include "experiments/picture_module.h"
#include "experiments/sweep_plan.h"
#include "model/setting_values.h"
#include "model/world.h"

namespace quillmere::experiments {

struct FinishedRun {
  std::uint64_t index = 0;
  std::string runsRow;  // empty for an interrupted run
  std::string roundsRows;
  bool interrupted = false;
  std::vector<Failure> failures;  // of its pictures and movie
};

struct SweepRunInputs {
  // Starting population per DimSize (indexed by it); null: the random seeding.
  std::array<const TWorld*, kLargestDimSize + 1> starts{};
  int largestDimSize = 0;                                 // of the sweep's runs: the tables' census columns
  std::string imageDir;                                   // empty: no images
  std::string movieDir;                                   // empty: no movies
  MovieRequest movie;                                     // with movieDir: each movie's format and timing
  std::atomic<std::uint64_t>* roundsDone = nullptr;       // counts rounds as they end
  std::atomic<std::uint64_t>* agentRoundsDone = nullptr;  // and their trials
  const std::atomic<bool>* stop = nullptr;                // set: the runs under way stop; null: never
};

FinishedRun ExecuteSweepRun(const PlannedRun& run, const SweepRunInputs& inputs);

// Image files of run `index` in `imageDir`: run-000042-map.png, run-000042-chart.png.
std::string ImagePath(const std::string& imageDir, std::uint64_t index, const char* what);

// Movie of run `index` in `movieDir`: run-000042.mp4 (the format's extension).
std::string MoviePath(const std::string& movieDir, std::uint64_t index, MovieFormat format);

}  // namespace quillmere::experiments
