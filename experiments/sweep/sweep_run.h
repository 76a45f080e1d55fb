// SPDX-License-Identifier: MIT
#pragma once
// One run of a sweep, on the calling thread with its own Model: its rows of
// the tables (the measures' of its final population among them, when asked for) and, when asked for, its final map and
// chart as PNG files and its movie. A run stopped from outside has no runs row, so it is never taken for a finished
// run: a resumed sweep makes it again, from its checkpoint where one was kept.
//
// A kept run is two files: run-000042.checkpoint (model/checkpoint_file.h)
// and run-000042.rounds, its rounds rows up to the checkpoint's round after a
// first line "round=K crc32=XXXXXXXX" (the CRC-32 of the rows, which the
// checkpoint's own sum does not cover), read no further than the rows of
// that many rounds can reach. The rows are written first, each file
// whole under its name, so a kill between the two leaves rows ahead of the
// checkpoint; such a pair, a damaged one, and any that does not belong to the
// planned run, is passed over and the run made from its start. A finished
// run's pair is removed.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "experiments/failure.h"
#include "experiments/outputs/picture_module.h"
#include "experiments/settings/sweep_plan.h"
#include "model/setting_values.h"
#include "model/world.h"

namespace quillmere::experiments {

struct FinishedRun {
  std::uint64_t index = 0;
  std::string runsRow;  // empty for an interrupted run
  std::string roundsRows;
  std::string regionSizesRows;  // of the final population, when asked for
  std::string correlationRows;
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
  // Where runs keep their checkpoints; empty: nowhere. A run whose checkpoint
  // is there goes on from it, whatever checkpointEvery says.
  std::string checkpointDir;
  int checkpointEvery = 0;      // with checkpointDir: after every N-th round (0: only when interrupted)
  bool regionSizes = false;     // measure the final population's region sizes
  int correlationDistance = 0;  // and its correlation to this distance; 0: not
};

FinishedRun ExecuteSweepRun(const PlannedRun& run, const SweepRunInputs& inputs);

// Image files of run `index` in `imageDir`: run-000042-map.png, run-000042-chart.png.
std::string ImagePath(const std::string& imageDir, std::uint64_t index, const char* what);

// The checkpoint and the rows that go with it of run `index` in `checkpointDir`.
std::string CheckpointPath(const std::string& checkpointDir, std::uint64_t index);
std::string CheckpointRowsPath(const std::string& checkpointDir, std::uint64_t index);

// Movie of run `index` in `movieDir`: run-000042.mp4 (the format's extension).
std::string MoviePath(const std::string& movieDir, std::uint64_t index, MovieFormat format);

}  // namespace quillmere::experiments
