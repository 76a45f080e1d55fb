// SPDX-License-Identifier: MIT
#pragma once
// One run, stepped by its caller: the population seeded, then rounds of one
// mutation trial per agent in a freshly shuffled order, a census, an entropy
// and the stop rules after each round, until a rule holds. The caller owns
// the loop (Start, then StepTrial or StepRound until Finished); Execute is
// that loop, and any way of stepping makes the same draws and bits. Between
// rounds the settings that may change (the mutation probability and the
// distance parameter) can change, and the population can be replaced; both
// are part of the run and of its checkpoint. The run's variables live in
// this object and end with it; what shows or records the run observes it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "dynamics/network_kernel.h"
#include "dynamics/run_observer.h"
#include "dynamics/score_kernel.h"
#include "dynamics/walked_kernel.h"
#include "model/model_state.h"
#include "model/run_checkpoint.h"
#include "model/settings.h"
#include "model/space.h"

namespace quillmere {

class Run {
 public:
  // The run's settings are read now; `seed` seeds the population's draw.
  Run(Model& model, const Settings& settings, std::uint64_t seed);

  // Before Start: start from this population instead of a random one (it
  // must outlive Start).
  void StartFrom(const TWorld& world) { startingWorld_ = &world; }

  // Before Start: go on from a checkpoint instead of seeding (it must outlive
  // Start): the rounds after it come out exactly as in the run that wrote it.
  // The settings must be the checkpoint's (see ContinuationSettings), only the
  // round limit may differ; otherwise throws std::invalid_argument with
  // ContinuationProblem.
  void ContinueFrom(const RunCheckpoint& checkpoint);

  // Stop between two trials once `stop` is true (it must outlive the run):
  // the run then ends after its last whole round, with kStopInterrupted and
  // without the log's closing line. Another thread or a signal handler may set it.
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

  // Adds an observer (it must outlive the run); observers hear in the order added.
  void Observe(RunObserver& observer) {
    observers_.push_back(&observer);
    if (observer.WantsTrials()) trialObservers_.push_back(&observer);
  }

  // Whether each agent's Score is kept as the exact score of its latest trial
  // (on by default). Nothing a run reports reads it, and keeping it costs an
  // exact sum per trial, which decisions mostly do without: the front-ends
  // turn it off.
  void KeepScores(bool keep) { keepScores_ = keep; }

  // Before Start: decide every trial by walking the space's rings, as spaces
  // without a fast kernel are (the same bits, slowly): for the tests.
  void WalkEveryScore() { walkScores_ = true; }

  // The caller's loop. Start seeds (or restores the checkpoint) and reports
  // round 0; StepTrial makes the next trial, beginning a round when between
  // rounds and ending it (census, log line, stop rules) after its last trial;
  // StepRound makes the rest of the round under way, or a whole round.
  // Stepping a finished run does nothing.
  void Start();
  void StepTrial();
  void StepRound();
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  bool BetweenRounds() const { return !roundOpen_; }
  // The whole run: Start, then rounds until a stop rule holds or it is asked to stop.
  RunResult Execute();

  // The last round begun (0 before the first) and the trials made in it.
  std::int32_t CurrentRound() const { return Round; }
  std::int32_t TrialsDone() const { return roundOpen_ ? Iteration : 0; }
  // How the run ended; valid once Finished.
  const RunResult& Result() const { return result_; }
  // The settings as they stand (the radius resolved), changes included.
  const Settings& CurrentSettings() const { return settings_; }

  // Between rounds, once started and before the end: a setting that may
  // change (its axis says so, model/setting_axes.h), from the next round on,
  // named and spelled as its axis names and spells it; and the population
  // (of the run's side; its census is retaken). Observers hear of each.
  // Throws std::logic_error when the run is not between rounds, and
  // std::invalid_argument, with a one-line reason, for a setting that cannot
  // change or a value it does not take.
  void ChangeSetting(std::string_view setting, std::string_view value);
  void ReplaceWorld(const TWorld& world);

  // Before Start or between rounds: the same change, made after round
  // `afterRound` (one not past yet). Throws as ChangeSetting does.
  void ScheduleChange(std::int32_t afterRound, std::string_view setting, std::string_view value);

  // Every change of the run, made or to come, in the order of their rounds
  // (a checkpoint carries them on).
  const std::vector<ScheduledChange>& Changes() const { return changes_; }

  // The run's exact state; valid between rounds (in RoundSettled) and after the end.
  RunCheckpoint Checkpoint() const;

  // How this run's trials were decided (those with flips), and how many needed the exact sums.
  const DecisionCounts& Decisions() const;
  // Where the run's agents are and whom they meet.
  const Space& Where() const { return *space_; }

 private:
  // Calls use(kernel) with the kernel that scores the run.
  template <class Use>
  decltype(auto) WithKernel(Use&& use) const {
    if (fast_) return use(*fast_);
    if (network_) return use(*network_);
    return use(*walked_);
  }
  template <class Use>
  decltype(auto) WithKernel(Use&& use) {
    if (fast_) return use(*fast_);
    if (network_) return use(*network_);
    return use(*walked_);
  }
  void InitRun();
  void ResumeRun();
  void LoadScores();
  void NewRound();
  void ShuffleOrder();
  template <class Kernel>
  void TrialsOfRound(Kernel& kernel, std::int32_t last);
  template <class Kernel>
  void Trial(Kernel& kernel);
  template <class Kernel>
  void TryMutation(Kernel& kernel);
  void ReportTrial(bool ended);
  void EndRound();
  void TakeCensus();
  void CheckStop();
  void ReportEnd();
  void Interrupted();
  void End(const RunResult& result);
  void RequireBetweenRounds(const char* what) const;
  void ApplyChangesDue();
  void Apply(const ScheduledChange& change);
  unsigned StopRules() const;

  Model& model_;
  Settings settings_;  // the radius resolved
  std::vector<RunObserver*> observers_;
  std::vector<RunObserver*> trialObservers_;  // those of observers_ that want every trial

  std::int32_t MaxRounds = 0;
  double PMutation = 0.0;
  double Entropy = 0.0;
  bool StopFlag = false;
  std::int32_t Round = 0;
  std::vector<std::int32_t> Order;  // Order[i - 1]: the agent (index from 0) visited at iteration i
  std::int32_t Improved = 0;
  std::int32_t Iteration = 0;  // trials made in the round under way
  std::int32_t Agent = 0;      // of the trial under way
  std::int32_t agents_ = 0;
  unsigned stopReasons_ = 0;
  const TWorld* startingWorld_ = nullptr;
  bool keepScores_ = true;
  bool walkScores_ = false;
  const RunCheckpoint* checkpoint_ = nullptr;  // the one to go on from
  std::uint64_t seed_ = 0;
  std::vector<ScheduledChange> changes_;
  std::size_t changesApplied_ = 0;  // of changes_, those the settings hold
  bool started_ = false;
  bool roundOpen_ = false;
  bool finished_ = false;
  RunResult result_;

  const std::atomic<bool>* stop_ = &kNeverStop;  // polled once a trial, relaxed: it only has to be seen soon
  static constexpr std::atomic<bool> kNeverStop{false};
  // From about this many agents (side 182) a round's data outgrows the
  // second-level cache and trials fetch their agent's data ahead.
  static constexpr std::int32_t kPrefetchAgents = 1 << 15;
  std::unique_ptr<Space> space_;
  // One kernel follows World through the run: the torus's or the network's
  // where the space is one, else the one that walks any space's rings.
  std::unique_ptr<ScoreKernel> fast_;
  std::unique_ptr<NetworkKernel> network_;
  std::unique_ptr<WalkedKernel> walked_;
};

}  // namespace quillmere
