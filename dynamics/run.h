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

  // Stop between two trials once `stop` is true (it must outlive Execute):
  // the run then ends after its last whole round, with kStopInterrupted and
  // without the log's closing line. Another thread or a signal handler may set it.
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

  // Adds an observer (it must outlive Execute); observers hear in the order added.
  void Observe(RunObserver& observer) {
    observers_.push_back(&observer);
    if (observer.WantsTrials()) trialObservers_.push_back(&observer);
  }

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
  void TryMutation();
  void ReportTrial();
  void TakeCensus();
  void CheckStop();
  void ReportEnd();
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
  const std::atomic<bool>* stop_ = &kNeverStop;  // polled once a trial, relaxed: it only has to be seen soon
  static constexpr std::atomic<bool> kNeverStop{false};
  std::unique_ptr<ScoreKernel> scores_ = std::make_unique<ScoreKernel>();  // follows World through the run
};

}  // namespace quillmere
