// SPDX-License-Identifier: MIT
// quillmere.Simulation: a run stepped from Python. The caller owns the loop:
// step() makes a round (or `trials` trials), and between rounds the
// settings that may change can be changed and the population replaced. The
// run is the runner's: stepped to its end it gives run()'s log, table and
// population for the same settings and seed, and a change after round r
// gives `quillmere-cli run --change r:SETTING=VALUE`.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/run_checkpoints.h"
#include "experiments/tables/round_recorder.h"
#include "experiments/tables/table_schema.h"
#include "model/setting_axes.h"
#include "python/bindings.h"
#include "python/interruptible.h"
#include "python/numpy_arrays.h"
#include "python/run_reading.h"
#include "python/setting_values.h"
#include "python/table_columns.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// From this many agents a round takes long enough to be worth stopping with
// Ctrl-C midway; smaller rounds are stepped on the calling thread, which
// costs no thread per step.
constexpr std::int32_t kInterruptibleAgents = 100000;

class LineLog final : public RunLog {
 public:
  explicit LineLog(std::vector<std::string>& lines) : lines_(lines) {}
  void Append(std::string_view line) override { lines_.emplace_back(line); }

 private:
  std::vector<std::string>& lines_;
};

class Simulation {
 public:
  Simulation(const experiments::PlannedRun& planned, std::unique_ptr<TWorld> start,
             std::unique_ptr<CheckpointContents> from)
      : planned_(planned),
        start_(std::move(start)),
        from_(std::move(from)),
        log_(lines_),
        recorder_([this](const experiments::RoundRow& row) { rows_.push_back(row); }),
        run_(planned.settings, planned.seed) {
    run_.Log(log_);
    run_.Observe(recorder_);
    run_.StartFrom(start_.get());
    run_.ContinueFrom(from_ ? &from_->checkpoint : nullptr);
    Run& run = run_.Assembled();
    py::gil_scoped_release release;
    run.Start();
  }

  // One round, or with `trials` that many trials (fewer where the run ends).
  void Step(const py::object& trials) {
    Run& run = run_.Assembled();
    std::int64_t count = -1;
    if (!trials.is_none()) count = static_cast<std::int64_t>(ReadWholeNumber("trials", trials, 0, INT64_MAX));
    const auto step = [&run, count] {
      if (count < 0) return run.StepRound();
      for (std::int64_t k = 0; k < count && !run.Finished(); ++k) run.StepTrial();
    };
    if (run_.Population().World.AgentCount() < kInterruptibleAgents) {
      py::gil_scoped_release release;
      step();
      return;
    }
    RunInterruptibly([&](std::atomic<bool>& stop) {
      run.StopWhen(stop);
      step();
      run.StopWhen(neverStop_);
    });
  }

  std::int32_t Round() const { return Engine().CurrentRound(); }
  std::int32_t Trial() const { return Engine().TrialsDone(); }
  bool Finished() const { return Engine().Finished(); }
  std::uint64_t Seed() const { return planned_.seed; }
  std::vector<std::string> Log() const { return lines_; }

  std::vector<std::string> StopReasons() const {
    if (!Finished()) return {};
    const std::vector<std::string_view> names = experiments::StopReasonNames(Engine().Result().stopReasons);
    return {names.begin(), names.end()};
  }

  // The population now: side x side strategy numbers, rows from the top.
  py::object World() {
    std::vector<std::uint16_t> numbers;
    AppendStrategyNumbers(run_.Population(), numbers);
    const py::ssize_t side = run_.Population().World.Side();
    return ArrayOf(std::move(numbers), {side, side});
  }

  void SetWorld(const py::object& array) {
    const std::unique_ptr<TWorld> world = WorldFromArray(array, run_.Population().DimSize);
    Between("world", [&](Run& run) { run.ReplaceWorld(*world); });
  }

  // A setting as it now stands: a number where the runner spells it as one, else its spelling.
  py::object Setting(const std::string& column) const {
    const SettingAxis& axis = *FindSettingAxis(column);
    const std::string text = axis.write(Engine().CurrentSettings());
    if (axis.kind != AxisKind::kReal && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
      return py::int_(py::str(text));
    }
    if (axis.kind == AxisKind::kReal || text.find_first_not_of("0123456789.e-") == std::string::npos) {
      return py::float_(std::stod(text));
    }
    return py::str(text);
  }

  void SetSetting(const std::string& column, const py::object& value) {
    const SettingAxis& axis = *FindSettingAxis(column);
    Settings changed = Engine().CurrentSettings();
    if (const std::string complaint = axis.read(SpellingOf(value), changed); !complaint.empty()) {
      throw py::value_error(std::string(axis.column) + ": " + complaint);
    }
    Between(axis.column, [&](Run& run) { run.ChangeSetting(axis.name, axis.write(changed)); });
  }

  // The table of rounds so far, as run() gives it.
  py::dict Rounds() const {
    const auto table =
        experiments::RoundsTable(DimSizeOf(planned_.settings), experiments::ChangedAxes(Engine().Changes()));
    TableColumns columns(table);
    for (const experiments::RoundRow& row : rows_) columns.Add(row);
    return columns.Take();
  }

  void Checkpoint(const std::string& path) const {
    if (!Engine().BetweenRounds()) throw py::value_error("checkpoint: only between rounds");
    if (std::string failure; !experiments::WriteCheckpoint(path, Engine().Checkpoint(), failure)) {
      throw std::runtime_error(failure);
    }
  }

 private:
  const Run& Engine() const { return const_cast<experiments::AssembledRun&>(run_).Assembled(); }

  // A change the run takes only between rounds, refused in one line elsewhere.
  template <class Change>
  void Between(std::string_view what, Change change) {
    Run& run = run_.Assembled();
    if (run.Finished()) throw py::value_error(std::string(what) + ": the run has ended");
    if (!run.BetweenRounds()) {
      throw py::value_error(std::string(what) + ": only between rounds (the round under way has made " +
                            std::to_string(run.TrialsDone()) + " trials)");
    }
    change(run);
  }

  experiments::PlannedRun planned_;
  std::unique_ptr<TWorld> start_;
  std::unique_ptr<CheckpointContents> from_;
  std::vector<std::string> lines_;
  std::vector<experiments::RoundRow> rows_;
  LineLog log_;
  experiments::RoundRecorder recorder_;
  experiments::AssembledRun run_;
  static constexpr std::atomic<bool> neverStop_{false};
};

std::unique_ptr<Simulation> MakeSimulation(const py::dict& values, const py::object& seed, const py::object& world) {
  experiments::PlannedRun planned;
  std::unique_ptr<TWorld> start = ReadRun(values, seed, world, planned);
  return std::make_unique<Simulation>(planned, std::move(start), nullptr);
}

std::unique_ptr<Simulation> SimulationFrom(const std::string& path, const py::object& rounds) {
  experiments::PlannedRun planned;
  std::unique_ptr<CheckpointContents> from = ReadFrom(path, rounds, planned);
  return std::make_unique<Simulation>(planned, nullptr, std::move(from));
}

}  // namespace

void BindSimulation(py::module_& module) {
  py::class_<Simulation>(module, "Simulation")
      .def(py::init(&MakeSimulation), "settings"_a, "seed"_a, "world"_a)
      .def_static("from_checkpoint", &SimulationFrom, "path"_a, "rounds"_a = py::none())
      .def("step", &Simulation::Step, "trials"_a = py::none())
      .def_property_readonly("round", &Simulation::Round)
      .def_property_readonly("trial", &Simulation::Trial)
      .def_property_readonly("finished", &Simulation::Finished)
      .def_property_readonly("seed", &Simulation::Seed)
      .def_property_readonly("log", &Simulation::Log)
      .def_property_readonly("stop_reasons", &Simulation::StopReasons)
      .def_property("world", &Simulation::World, &Simulation::SetWorld)
      .def("setting", &Simulation::Setting, "column"_a)
      .def("set_setting", &Simulation::SetSetting, "column"_a, "value"_a)
      .def("rounds", &Simulation::Rounds)
      .def("checkpoint", &Simulation::Checkpoint, "path"_a);
}

}  // namespace quillmere::python
