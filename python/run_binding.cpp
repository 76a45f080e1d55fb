// SPDX-License-Identifier: MIT
// quillmere.run: one run, its log, table of rounds and populations; its
// pictures are drawn by replaying it (the same settings, seed and start give
// the same run) with the image support observing, so that runs never shown
// load no Qt and draw nothing.

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "experiments/files/file_output.h"
#include "experiments/outputs/picture_module.h"
#include "experiments/settings/entropy_seed.h"
#include "model/checkpoint_file.h"
#include "python/bindings.h"
#include "python/interruptible.h"
#include "python/numpy_arrays.h"
#include "python/recorded_run.h"
#include "python/round_reports.h"
#include "python/run_reading.h"
#include "python/setting_values.h"
#include "python/table_columns.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// What a run needs to happen again, and its pictures once drawn.
class RunReplay {
 public:
  // `noPictures`: why this run's pictures cannot be drawn again; empty when they can.
  RunReplay(const experiments::PlannedRun& planned, std::unique_ptr<TWorld> start, std::string noPictures)
      : start_(std::move(start)), noPictures_(std::move(noPictures)) {
    request_.planned = planned;
    request_.start = start_.get();
    request_.pictures = true;
  }

  // "map" or "chart" as PNG bytes.
  py::bytes Png(const std::string& which) {
    if (!noPictures_.empty()) throw py::value_error(noPictures_);
    if (which != "map" && which != "chart") throw py::value_error("'" + which + "' is not map or chart");
    std::string png;
    std::string failure;
    {
      py::gil_scoped_release release;
      std::lock_guard lock(mutex_);
      const experiments::Picture picture = which == "map" ? experiments::Picture::kMap : experiments::Picture::kChart;
      if (Drawn(failure) && !replayed_.pictures->Png(picture, png)) failure = "the PNG encoder failed";
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return py::bytes(png);
  }

 private:
  // False, saying why, where this build or installation cannot draw.
  bool Drawn(std::string& why) {
    if (replayed_.pictures) return true;
    if (experiments::LoadPictureModule(why) == nullptr) return false;
    replayed_ = ExecuteRecorded(request_);
    return true;
  }

  std::unique_ptr<TWorld> start_;
  std::string noPictures_;
  RunRequest request_;
  std::mutex mutex_;
  RecordedRun replayed_;
};

// on_round(round, world, counts) with the GIL (see CallOnRound); its value is kept in
// `reports`. Raising `stopRun` ends the run with that round, its `value`
// kept; any other exception ends the run and is raised from it.
std::function<bool(std::int32_t, const Model&)> Reporter(const py::object& onRound, const py::object& stopRun,
                                                         py::list& reports) {
  return [onRound, stopRun, &reports](std::int32_t round, const Model& model) {
    py::gil_scoped_acquire lock;
    try {
      reports.append(CallOnRound(onRound, round, model));
      return false;
    } catch (py::error_already_set& raised) {
      if (!raised.matches(stopRun)) throw;
      reports.append(raised.value().attr("value"));
      return true;
    }
  };
}

// Why the pictures of a run cannot be drawn by running it again; empty when they can.
std::string NoPictures(bool continued, const RecordedRun& recorded) {
  if (continued) return "pictures of a run going on from a checkpoint would lack its first rounds";
  if (recorded.requestedAt == 0) return "a run ended by on_round at round 0 has no pictures";
  return {};
}

// With `fromCheckpoint`, `values` holds the rounds alone (None: the checkpoint's limit).
py::dict Run(const py::dict& values, const py::object& seedValue, const py::object& worldValue, bool keepWorlds,
             const py::object& checkpoint, const py::object& checkpointEvery, const py::object& fromCheckpoint,
             const py::object& onRound, const py::object& stopRun) {
  experiments::PlannedRun planned;
  std::unique_ptr<CheckpointContents> from;
  std::unique_ptr<TWorld> start;
  if (fromCheckpoint.is_none()) {
    start = ReadRun(values, seedValue, worldValue, planned);
  } else {
    from = ReadFrom(py::str(fromCheckpoint), values["rounds"], planned);
  }

  RunRequest request;
  request.planned = planned;
  request.start = start.get();
  request.log = true;
  request.worlds = keepWorlds;
  request.from = from ? &from->checkpoint : nullptr;
  if (!checkpoint.is_none()) {
    request.checkpointPath = py::str(checkpoint);
    // Before the first round, so that a long run never ends to find its folder missing.
    if (const int errnum = experiments::CheckWritable(request.checkpointPath); errnum != 0) {
      throw std::runtime_error("checkpoint: " + experiments::CannotWrite(request.checkpointPath, errnum));
    }
    if (!checkpointEvery.is_none()) {
      request.checkpointEvery = static_cast<int>(ReadWholeNumber("checkpoint_every", checkpointEvery, 1, INT32_MAX));
    }
  }
  py::list reports;
  if (!onRound.is_none()) request.onRound = Reporter(onRound, stopRun, reports);
  RecordedRun recorded;
  RunInterruptibly([&](std::atomic<bool>& stop) {
    request.stop = &stop;
    request.stopSwitch = &stop;
    recorded = ExecuteRecorded(request);
  });
  if (!recorded.failures.empty()) throw std::runtime_error(recorded.failures.front().message);
  TableColumns rounds(experiments::RoundsTable(DimSizeOf(planned.settings)));
  for (const experiments::RoundRow& row : recorded.rounds) rounds.Add(row);
  const auto roundCount = static_cast<py::ssize_t>(recorded.rounds.size());
  py::object worlds = py::none();
  const py::ssize_t side = planned.settings.side;
  if (keepWorlds) worlds = ArrayOf(std::move(recorded.worlds), {roundCount, side, side});
  std::vector<std::string_view> stopReasons = experiments::StopReasonNames(recorded.row.result.stopReasons);
  experiments::PlannedRun replayed = planned;
  if (recorded.requestedAt) {
    // The run as on_round ended it: the same run with that round as its limit.
    if (recorded.row.result.stopReasons & kStopInterrupted) stopReasons = {"requested"};
    replayed.settings.maxRounds = std::max(1, *recorded.requestedAt);
  }
  const std::string noPictures = NoPictures(from != nullptr, recorded);
  return py::dict("seed"_a = planned.seed, "log"_a = recorded.log, "rounds"_a = rounds.Take(),
                  "world"_a = ArrayOf(std::move(recorded.finalWorld), {side, side}), "worlds"_a = worlds,
                  "stop_reasons"_a = stopReasons, "reports"_a = onRound.is_none() ? py::object(py::none()) : reports,
                  "replay"_a = py::cast(std::make_unique<RunReplay>(replayed, std::move(start), noPictures)));
}

}  // namespace

void BindRun(py::module_& module) {
  py::class_<RunReplay>(module, "RunReplay").def("png", &RunReplay::Png, "which"_a);
  module.def("run", &Run, "settings"_a, "seed"_a, "world"_a, "keep_worlds"_a, "checkpoint"_a = py::none(),
             "checkpoint_every"_a = py::none(), "from_checkpoint"_a = py::none(), "on_round"_a = py::none(),
             "stop_run"_a = py::none());
}

}  // namespace quillmere::python
