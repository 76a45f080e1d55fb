// SPDX-License-Identifier: MIT
#include "python/run_reading.h"

#include <cstdint>
#include <optional>

#include "experiments/settings/entropy_seed.h"
#include "python/setting_values.h"
#include "python/world_array.h"

namespace quillmere::python {

// Fills a planned run's settings and seed from Python values, either out of a checkpoint file or
// out of given settings with an optional population. The caller owns the returned checkpoint or
// population.
std::unique_ptr<CheckpointContents> ReadFrom(const std::string& path, const py::object& rounds,
                                             experiments::PlannedRun& planned) {
  auto from = std::make_unique<CheckpointContents>();
  if (const auto reason = ReadCheckpointFile(path, *from)) throw py::value_error("from_checkpoint: " + *reason);
  std::optional<std::int32_t> limit;
  if (!rounds.is_none()) {
    // The upper bound keeps the cast to 32 bits lossless.
    limit = static_cast<std::int32_t>(ReadWholeNumber("rounds", rounds, 1, INT32_MAX));
  }
  planned.settings = ContinuationSettings(from->checkpoint, limit);
  planned.seed = from->checkpoint.seed;
  if (const auto problem = ContinuationProblem(from->checkpoint, planned.settings)) {
    throw py::value_error("from_checkpoint: " + *problem);
  }
  return from;
}

std::unique_ptr<TWorld> ReadRun(const py::dict& values, const py::object& seedValue, const py::object& worldValue,
                                experiments::PlannedRun& planned) {
  experiments::SettingsLists lists = ReadSettings(values, false);
  std::unique_ptr<TWorld> start;
  if (!worldValue.is_none()) {
    start = WorldFromArray(worldValue, experiments::FirstSettings(lists).dimSize);
    // A 50 x 50 array sets size to 50; a size of 60 given beside it raises.
    UseWorldSide(lists, values, start->Side());
  }
  // Only now, so that radii are checked against the array's side.
  CheckRadii(lists);
  planned.settings = WithRadiusResolved(experiments::FirstSettings(lists));
  // A given seed of 0 is kept; only None takes the drawn one.
  planned.seed = ReadSeed(seedValue).value_or(experiments::EntropySeed());
  return start;
}

}  // namespace quillmere::python
