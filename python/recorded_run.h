// SPDX-License-Identifier: MIT
#pragma once
// One run of the engine for the Python module, on the calling thread with a
// model of its own: a run of a sweep's plan (its settings and seed), from a
// given population or a random one, recorded as the runner records it (its
// table rows through the runner's recorder) and, when asked, with its log
// lines, every round's population and its pictures. Needs no interpreter lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "experiments/outputs/picture_module.h"
#include "experiments/outputs/run_assembly.h"
#include "experiments/settings/sweep_plan.h"
#include "experiments/tables/run_rows.h"

namespace quillmere::python {

struct RunRequest {
  experiments::PlannedRun planned;
  const TWorld* start = nullptr;  // null: the random seeding
  bool log = false;
  bool worlds = false;
  bool pictures = false;                    // only where experiments::LoadPictureModule succeeds
  const std::atomic<bool>* stop = nullptr;  // set: the run stops between two trials; null: never
  std::atomic<bool>* stopSwitch = nullptr;  // the flag of `stop`, for onRound to set
  // Called with round 0 (unless going on from a checkpoint) and each round
  // after it ends; true: the run ends with that round.
  std::function<bool(std::int32_t round, const Model& model)> onRound;
  const RunCheckpoint* from = nullptr;  // go on from this checkpoint instead of seeding
  std::string checkpointPath;           // write the run's checkpoint here; empty: none
  int checkpointEvery = 0;              // also after every such round
};

struct RecordedRun {
  std::vector<experiments::RoundRow> rounds;  // round 0 first
  experiments::RunRow row;
  std::vector<std::string> log;
  std::vector<std::uint16_t> worlds;               // strategy numbers, round 0 first, each row by row from the top
  std::vector<std::uint16_t> finalWorld;           // the same for the final population
  std::unique_ptr<experiments::AssembledRun> run;  // as it ended; the pictures read its model
  std::unique_ptr<experiments::RunPictures> pictures;
  std::vector<experiments::Failure> failures;  // of its checkpoint
  std::optional<std::int32_t> requestedAt;     // the round at which onRound ended the run
};

RecordedRun ExecuteRecorded(const RunRequest& request);

}  // namespace quillmere::python
