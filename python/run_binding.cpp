// quillmere.run: one run, its log, table of rounds and populations; its
// pictures are drawn by replaying it (the same settings, seed and start give
// the same run) with the image support observing, so that runs never shown
// load no Qt and draw nothing.

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "experiments/picture_module.h"
#include "python/bindings.h"
#include "python/interruptible.h"
#include "python/numpy_arrays.h"
#include "python/recorded_run.h"
#include "python/setting_values.h"
#include "python/table_columns.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// What a run needs to happen again, and its pictures once drawn.
class RunReplay {
 public:
  RunReplay(const experiments::PlannedRun& planned, std::unique_ptr<TWorld> start) : start_(std::move(start)) {
    request_.planned = planned;
    request_.start = start_.get();
    request_.pictures = true;
  }

  // "map" or "chart" as PNG bytes.
  py::bytes Png(const std::string& which) {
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
  RunRequest request_;
  std::mutex mutex_;
  RecordedRun replayed_;
};

py::dict Run(const py::dict& values, const py::object& seedValue, const py::object& worldValue, bool keepWorlds) {
  experiments::SettingsLists lists = ReadSettings(values, false);
  std::unique_ptr<TWorld> start;
  if (!worldValue.is_none()) {
    start = WorldFromArray(worldValue, lists.dimSizes[0]);
    UseWorldSide(lists, values, start->Side());
  }
  CheckRadii(lists);
  experiments::PlannedRun planned;
  planned.settings.maxRounds = lists.maxRounds[0];
  planned.settings.pMutation = lists.pMutations[0];
  SetDimSize(planned.settings, lists.dimSizes[0]);
  SetInitialDist(planned.settings, lists.initialDists[0]);
  SetDistance(planned.settings, lists.distances[0]);
  planned.settings.side = lists.sides[0];
  planned.settings.radius = lists.radii[0];
  planned.seed = ReadSeed(seedValue).value_or(TimeOfDayClock().Read());

  RunRequest request{planned, start.get(), true, keepWorlds, false, nullptr};
  RecordedRun recorded;
  RunInterruptibly([&](const std::atomic<bool>& stop) {
    request.stop = &stop;
    recorded = ExecuteRecorded(request);
  });
  TableColumns rounds(experiments::RoundsTable(lists.dimSizes[0]));
  for (const experiments::RoundRow& row : recorded.rounds) rounds.Add(row);
  const auto roundCount = static_cast<py::ssize_t>(recorded.rounds.size());
  py::object worlds = py::none();
  const py::ssize_t side = planned.settings.side;
  if (keepWorlds) worlds = ArrayOf(std::move(recorded.worlds), {roundCount, side, side});
  return py::dict("seed"_a = planned.seed, "log"_a = recorded.log, "rounds"_a = rounds.Take(),
                  "world"_a = ArrayOf(std::move(recorded.finalWorld), {side, side}), "worlds"_a = worlds,
                  "stop_reasons"_a = experiments::StopReasonNames(recorded.row.result.stopReasons),
                  "replay"_a = py::cast(std::make_unique<RunReplay>(planned, std::move(start))));
}

}  // namespace

void BindRun(py::module_& module) {
  py::class_<RunReplay>(module, "RunReplay").def("png", &RunReplay::Png, "which"_a);
  module.def("run", &Run, "settings"_a, "seed"_a, "world"_a, "keep_worlds"_a);
}

}  // namespace quillmere::python
