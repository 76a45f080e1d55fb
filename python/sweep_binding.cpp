// SPDX-License-Identifier: MIT
// quillmere.sweep: the runs of the runner's plan (its numbering and seed
// rule) on several threads without the interpreter lock, their rows handed
// on in run order as the runner writes them. The finished runs are reported
// from the calling thread with the lock held; an interrupt (Ctrl-C) or an
// error of the report stops the runs under way between two trials, and
// none of them is recorded. An on_round reporter is called for every run
// and round, each call taking the lock; its values are the rounds table's
// `on_round` column.

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "experiments/settings/entropy_seed.h"
#include "experiments/sweep/ordered_pool.h"
#include "python/bindings.h"
#include "python/interruptible.h"
#include "python/recorded_run.h"
#include "python/round_reports.h"
#include "python/setting_values.h"
#include "python/table_columns.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// As the runner allows.
constexpr std::uint64_t kMaxThreads = 1024;

// The starting population for each DimSize of the sweep (indexed by it), or none.
struct SweepStarts {
  std::vector<std::unique_ptr<TWorld>> worlds;
  std::array<const TWorld*, kLargestDimSize + 1> starts{};
};

// The world array, read for each DimSize of the sweep, gives the side (of every point too).
SweepStarts ReadStarts(const py::object& worldValue, const py::dict& values, experiments::SettingsLists& lists,
                       std::shared_ptr<experiments::Points>& points) {
  SweepStarts read;
  if (worldValue.is_none()) return read;
  for (const int dimSize : experiments::SweepPlan(lists, 1, 0, points).DimSizes()) {
    read.worlds.push_back(WorldFromArray(worldValue, dimSize));
    read.starts[static_cast<std::size_t>(dimSize)] = read.worlds.back().get();
  }
  const int side = read.worlds.front()->Side();
  UseWorldSide(lists, values, side);
  if (points) {
    for (Settings& point : *points) {
      if (point.side != experiments::FirstSettings(lists).side && point.side != side) {
        throw py::value_error("size: the world array is " + std::to_string(side) + " x " + std::to_string(side));
      }
      point.side = side;
      if (point.radius > LargestRadius(side)) {
        throw py::value_error("radius: " + std::to_string(point.radius) + " does not fit the world's side of " +
                              std::to_string(side));
      }
    }
  }
  return read;
}

experiments::SweepPlan ReadPlan(experiments::SettingsLists lists, std::shared_ptr<const experiments::Points> points,
                                const py::object& replicates, const py::object& seed) {
  if (!points) CheckRadii(lists);  // a design's points are checked one by one
  experiments::SweepPlan plan(std::move(lists),
                              ReadWholeNumber("replicates", replicates, 1, experiments::kMaxReplicates),
                              ReadSeed(seed).value_or(experiments::EntropySeed()), std::move(points));
  if (plan.RunCount() > experiments::kMaxRuns) throw py::value_error("the sweep has more than 2^40 runs");
  return plan;
}

// The plan's runs whose index modulo n is k - 1 (a shard, as the runner's
// --shard K/N), or all of them.
struct ShardRuns {
  std::uint64_t k = 1;
  std::uint64_t n = 1;
  std::uint64_t Count(std::uint64_t total) const { return total >= k ? (total - k) / n + 1 : 0; }
  std::uint64_t Index(std::uint64_t i) const { return i * n + (k - 1); }
};

ShardRuns ReadShard(const py::object& value) {
  ShardRuns shard;
  if (value.is_none()) return shard;
  const auto pair = value.cast<std::pair<py::object, py::object>>();
  shard.n = ReadWholeNumber("shard", pair.second, 1, experiments::kMaxRuns);
  shard.k = ReadWholeNumber("shard", pair.first, 1, shard.n);
  return shard;
}

py::tuple Sweep(const py::dict& values, const py::object& replicates, const py::object& seed,
                const py::object& threadsValue, const py::object& worldValue, const py::object& onRun,
                const py::object& shardValue, const py::object& pointsValue, const py::object& onRound,
                const py::object& stopRun) {
  const ShardRuns shard = ReadShard(shardValue);
  experiments::SettingsLists lists = ReadSettings(values, true);
  std::shared_ptr<experiments::Points> points;
  if (!pointsValue.is_none()) points = std::make_shared<experiments::Points>(ReadPoints(pointsValue, lists));
  const SweepStarts starts = ReadStarts(worldValue, values, lists, points);
  const experiments::SweepPlan plan = ReadPlan(std::move(lists), std::move(points), replicates, seed);
  const auto threads =
      static_cast<unsigned>(threadsValue.is_none() ? std::max(1u, std::thread::hardware_concurrency())
                                                   : ReadWholeNumber("threads", threadsValue, 1, kMaxThreads));
  TableColumns runs(experiments::RunsTable(plan.LargestDimSize()));
  TableColumns rounds(experiments::SweepRoundsTable(plan.LargestDimSize()));
  const std::uint64_t total = shard.Count(plan.RunCount());
  std::atomic<std::uint64_t> done{0};
  std::uint64_t reported = 0;
  onRun(reported, total);
  SweepReports reports(onRound, stopRun);
  std::vector<std::uint64_t> delivered;  // runs, in the tables' order
  RunInterruptibly(
      [&](std::atomic<bool>& stop) {
        experiments::RunInOrder<RecordedRun>(
            total, threads, std::max<std::size_t>(64, 8 * std::size_t{threads}),
            [&](std::size_t index) {
              RunRequest request;
              request.planned = plan.At(shard.Index(index));
              request.start = starts.starts[static_cast<std::size_t>(DimSizeOf(request.planned.settings))];
              request.stop = &stop;
              if (!onRound.is_none()) request.onRound = reports.For(request.planned.index, stop);
              return ExecuteRecorded(request);
            },
            [&](RecordedRun&& run) {
              // A run stopped between two trials is no run of the sweep.
              if (run.row.result.stopReasons & kStopInterrupted) return false;
              for (const experiments::RoundRow& row : run.rounds) rounds.Add({run.row.run.index, row});
              runs.Add(run.row);
              delivered.push_back(run.row.run.index);
              done.fetch_add(1, std::memory_order_release);
              return !stop.load(std::memory_order_relaxed);
            });
      },
      [&] {
        for (const std::uint64_t now = done.load(std::memory_order_acquire); reported < now;) onRun(++reported, total);
      });
  reports.Check();
  py::dict roundsColumns = rounds.Take();
  if (!onRound.is_none()) roundsColumns["on_round"] = reports.Column(delivered);
  return py::make_tuple(runs.Take(), roundsColumns, plan.BaseSeed());
}

}  // namespace

void BindSweep(py::module_& module) {
  module.def("sweep", &Sweep, "settings"_a, "replicates"_a, "seed"_a, "threads"_a, "world"_a, "on_run"_a,
             "shard"_a = py::none(), "points"_a = py::none(), "on_round"_a = py::none(), "stop_run"_a = py::none());
  module.def("default_seed", [] { return experiments::EntropySeed(); });
}

}  // namespace quillmere::python
