// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_assembly.h"

namespace quillmere::experiments {

// Gathers a run's inputs and builds the Run on the first call of Assembled, which wires them in a
// fixed order. What is added after that call no longer reaches the Run, though an output added
// late is still finished. Finish then goes through the outputs, collecting their failures in one
// list.
AssembledRun::AssembledRun(const Settings& settings, std::uint64_t seed)
    : model_(std::make_unique<Model>()), settings_(settings), seed_(seed) {}

AssembledRun::~AssembledRun() = default;

RunOutput& AssembledRun::Output(std::unique_ptr<RunOutput> output) {
  // The raw pointer stays valid as outputs_ grows, since only the owning pointers move.
  observers_.push_back(output.get());
  return *outputs_.emplace_back(std::move(output));
}

Run& AssembledRun::Assembled() {
  if (run_) return *run_;
  run_ = std::make_unique<Run>(*model_, settings_, seed_);
  Run& run = *run_;
  run.KeepScores(false);  // no output reads an agent's score
  if (log_) run.Observe(*log_);
  for (RunObserver* observer : observers_) run.Observe(*observer);
  if (start_ != nullptr) run.StartFrom(*start_);
  if (checkpoint_ != nullptr) run.ContinueFrom(*checkpoint_);
  if (stop_ != nullptr) run.StopWhen(*stop_);
  for (const ScheduledChange& change : changes_) run.ScheduleChange(change.afterRound, change.setting, change.value);
  return run;
}

std::vector<Failure> AssembledRun::Finish(const RunResult& result) {
  std::vector<Failure> failures;
  for (const auto& output : outputs_) output->Finish(result, failures);
  return failures;
}

}  // namespace quillmere::experiments
