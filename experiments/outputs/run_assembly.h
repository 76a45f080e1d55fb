// SPDX-License-Identifier: MIT
#pragma once
// A run of the engine with its outputs, assembled the one way every
// front-end uses: the run's own model, settings and seed, a log only
// when one is given, observers that only look (the
// recorders) and outputs (tables, pictures, movie, world dump) that hear the
// run as it goes and are finished once, in the order added, after it.
//
//   AssembledRun run(settings, seed);
//   run.Observe(recorder);
//   run.Output(std::make_unique<MovieOutput>(run.Population(), request));
//   const RunResult result = run.Execute();   // or step run.Assembled() to its end
//   const std::vector<Failure> failures = run.Finish(result);

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "experiments/failure.h"

namespace quillmere::experiments {

// An output of a run: it observes the run and is completed after it.
class RunOutput : public RunObserver {
 public:
  // Completes the output, adding what failed to `failures`; `result` says
  // how the run ended (an interrupted run has no final population to show).
  virtual void Finish(const RunResult& result, std::vector<Failure>& failures) = 0;
};

class AssembledRun {
 public:
  AssembledRun(const Settings& settings, std::uint64_t seed);
  ~AssembledRun();
  AssembledRun(const AssembledRun&) = delete;
  AssembledRun& operator=(const AssembledRun&) = delete;

  // The model the run works on: outputs read it.
  Model& Population() { return *model_; }

  void StartFrom(const TWorld* world) { start_ = world; }  // null: a random population
  // Go on from a checkpoint (which must outlive Execute) instead of seeding;
  // the settings must be the checkpoint's (see ContinuationSettings).
  void ContinueFrom(const RunCheckpoint* checkpoint) { checkpoint_ = checkpoint; }
  void Log(RunLog& log) { log_.emplace(log); }
  void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }  // null: never
  // Changes of settings between rounds, made after their rounds (see Run::ScheduleChange).
  void Schedule(std::vector<ScheduledChange> changes) { changes_ = std::move(changes); }
  // Observers are heard in the order they and the outputs were added.
  void Observe(RunObserver& observer) { observers_.push_back(&observer); }
  RunOutput& Output(std::unique_ptr<RunOutput> output);

  // The run, assembled once: its observers, start and stop wired. A caller
  // that steps it (Run::StepRound, StepTrial) finishes the outputs after it
  // as Execute's caller does.
  Run& Assembled();
  RunResult Execute() { return Assembled().Execute(); }
  // Finishes every output in order, each even after another failed; the failures, in that order.
  std::vector<Failure> Finish(const RunResult& result);

 private:
  std::unique_ptr<Model> model_;
  Settings settings_;
  std::uint64_t seed_;
  std::optional<LogWriter> log_;  // heard first, as the run's own lines
  const TWorld* start_ = nullptr;
  const RunCheckpoint* checkpoint_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  std::vector<RunObserver*> observers_;
  std::vector<std::unique_ptr<RunOutput>> outputs_;
  std::vector<ScheduledChange> changes_;
  std::unique_ptr<Run> run_;
};

}  // namespace quillmere::experiments
