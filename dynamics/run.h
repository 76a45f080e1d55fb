#pragma once
// One whole run: settings read, population seeded, rounds of 2,500 shuffled
// mutation trials, a census, an entropy and a log line after each round, until
// a stop rule holds. The run's variables live in this object and end with it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dynamics/run_display.h"
#include "dynamics/run_observer.h"
#include "dynamics/score_kernel.h"
#include "model/model_state.h"
#include "model/run_checkpoint.h"
#include "model/settings.h"
#include "stats/run_log.h"

namespace quillmere {

class Run {
 public:
  Run(Model& model, const SettingsSource& settings, SeedClock& clock, RunDisplay& display, RunLog& log,
      char decimalSeparator = '.')
      : model_(model),
        settings_(settings),
        clock_(clock),
        display_(display),
        log_(log),
        decimalSeparator_(decimalSeparator) {}

  // Start from this population instead of a random one (it must outlive Execute).
  void StartFrom(const TWorld& world) { startingWorld_ = &world; }

  // Go on from a checkpoint instead of seeding (it must outlive Execute): the
  // rounds after it come out exactly as in the run that wrote it. The settings
  // must be the checkpoint's (see ContinuationSettings), only the round limit
  // may differ; otherwise throws std::invalid_argument with ContinuationProblem.
  void ContinueFrom(const RunCheckpoint& checkpoint);

  // The run's exact state; valid between rounds (in RoundSettled) and after Execute.
  RunCheckpoint Checkpoint() const;

  // Stop between two trials once `stop` is true (it must outlive Execute):
  // the run then ends after its last whole round, with kStopInterrupted and
  // without the log's closing line. Another thread or a signal handler may set it.
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

  // Adds an observer (it must outlive Execute); observers hear in the order added.
  void Observe(RunObserver& observer) {
    observers_.push_back(&observer);
    if (observer.WantsTrials()) trialObservers_.push_back(&observer);
  }

  // Whether each agent's Score is kept as the exact score of its latest trial
  // (on by default). Nothing a run reports reads it, and keeping it costs an
  // exact sum per trial, which decisions mostly do without: the front-ends
  // turn it off.
  void KeepScores(bool keep) { keepScores_ = keep; }

  // How this run's trials were decided (those with flips), and how many needed the exact sums.
  const DecisionCounts& Decisions() const { return scores_->Decisions(); }

  // The whole run; returns when a stop rule has held, or when asked to stop.
  RunResult Execute();

  // Agent number n (1..side^2) lies at column ((n-1) mod side)+1, row (n-1) div side + 1.
  static void AgentPosition(std::int32_t agentNo, int& X, int& Y, int side = kGridSize);

 private:
  void SetParameters();
  void InitRun();
  void NewRound();
  void ShuffleOrder();
  void LocateAgent();
  void PrefetchAgent(std::int32_t agentNo) const;
  void TryMutation();
  void ReportTrial();
  void TakeCensus();
  void CheckStop();
  void ReportEnd();
  void ResumeRun();
  unsigned StopRules() const;

  RunResult Interrupted();

  Model& model_;
  const SettingsSource& settings_;
  SeedClock& clock_;
  RunDisplay& display_;
  RunLog& log_;
  char decimalSeparator_;
  std::vector<RunObserver*> observers_;
  std::vector<RunObserver*> trialObservers_;  // those of observers_ that want every trial

  std::int32_t MaxRounds = 0;
  double PMutation = 0.0;
  double Entropy = 0.0;
  bool StopFlag = false;
  std::int32_t Round = 0;
  std::vector<std::int32_t> Order;  // Order[i - 1]: the agent number visited at iteration i
  std::int32_t Improved = 0;
  std::int32_t Iteration = 0;
  std::int32_t AgentNo = 0;
  int AgentX = 0;  // up to the side; the window's 50 would fit a byte
  int AgentY = 0;
  int side_ = kGridSize;
  std::int32_t agents_ = kAgentCount;
  unsigned stopReasons_ = 0;
  const TWorld* startingWorld_ = nullptr;
  bool keepScores_ = true;
  const RunCheckpoint* checkpoint_ = nullptr;  // the one to go on from
  std::uint64_t seed_ = 0;

  const std::atomic<bool>* stop_ = &kNeverStop;  // polled once a trial, relaxed: it only has to be seen soon
  static constexpr std::atomic<bool> kNeverStop{false};
  // From about this many agents (side 182) a round's data outgrows the
  // second-level cache and trials fetch their agent's data ahead.
  static constexpr std::int32_t kPrefetchAgents = 1 << 15;
  std::unique_ptr<ScoreKernel> scores_ = std::make_unique<ScoreKernel>();  // follows World through the run
};

}  // namespace quillmere
