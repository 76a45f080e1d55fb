#pragma once
// Observers of a run: whatever records or shows a run besides the window's
// display (tables, pictures, statistics, movies). A run tells each of them,
// in the order they were added, when it starts (the starting population and
// census as round 0, and the settings it read), as each round ends, and
// when it ends; those that ask for it also hear as each trial ends. They only
// look: the run's numbers never depend on them.

#include <cstdint>

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere {

class Run;

// Which stop rules held after the last round (several may), or that the
// run was asked to stop between two trials (alone: no rule was checked).
enum StopReason : unsigned {
  kStopRoundLimit = 1u << 0,
  kStopNoChange = 1u << 1,
  kStopUniform = 1u << 2,
  kStopInterrupted = 1u << 3,
};

// The population and census as a round left them (round 0: as seeded).
struct RoundRecord {
  std::int32_t Round;
  std::int32_t Improved;  // 0 for round 0
  double Entropy;
  const Model& model;  // World and Freq as of this round
};

// A trial as it ended: its place in the round's visiting order.
struct TrialRecord {
  std::int32_t Round;
  std::int32_t Iteration;  // 1 to 2500
  const Model& model;      // World with this trial's outcome; Freq as of the last round
};

struct RunStart {
  RoundRecord round0;
  std::int32_t MaxRounds;
  double PMutation;
  const SettingsSource& settings;  // the other settings, read where the run reads them
  // Going on from a checkpoint: round0 is then the checkpoint's round, which
  // the run that wrote it has already reported.
  bool continued;
};

// A round whose stop rules have been applied: the run stands between rounds,
// and `run.Checkpoint()` gives its exact state to those that keep it.
struct SettledRound {
  std::int32_t Round;
  unsigned stopReasons;  // none: another round follows
  const Run& run;
};

struct RunResult {
  std::int32_t rounds = 0;
  double finalEntropy = 0.0;
  unsigned stopReasons = 0;
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void RunStarted(const RunStart& /*start*/) {}
  virtual void RoundEnded(const RoundRecord& /*record*/) {}
  virtual void RoundSettled(const SettledRound& /*settled*/) {}
  // A round has 2,500 trials: only observers that say so when they are added
  // hear them, so that the others cost the trials nothing.
  virtual bool WantsTrials() const { return false; }
  virtual void TrialEnded(const TrialRecord& /*record*/) {}
  virtual void RunEnded(const RunResult& /*result*/) {}
};

}  // namespace quillmere
