// SPDX-License-Identifier: MIT
#pragma once
// Whatever shows or records a run observes it: the window's map, chart and
// boxes, the log, tables, pictures, statistics, movies. This is a run's one
// seam. A run tells each observer, in the order they were added, when it
// starts (the starting population and census as round 0, and the settings it
// runs with), when a round begins, as each round ends, when a setting or the
// population changes between rounds, and when it ends; those that ask for it
// also hear before and after each trial. They only look: the run's numbers
// never depend on them.

#include <cstdint>
#include <string>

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
  const Model& model;        // World and Freq as of this round
  const Settings& settings;  // those this round was played with (round 0: the run's first)
};

// A trial: its place in the round's visiting order and its agent (an index
// from 0, agent number - 1). Before the trial the model is as the trials
// before it left it; after it, with this trial's outcome. Freq is the last
// round's.
struct TrialRecord {
  std::int32_t Round;
  std::int32_t Iteration;  // 1 to the number of agents
  std::int32_t agent;
  const Model& model;
};

struct RunStart {
  RoundRecord round0;
  const Settings& settings;  // what the run runs with, the radius resolved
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

// A setting that changed between rounds: it holds from the next round on.
struct SettingChange {
  std::int32_t afterRound;
  std::string setting;       // as the settings' spellings name it: "pmutation", "distance"
  const Settings& settings;  // all of them, as they now stand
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
  virtual void RoundBegun(std::int32_t /*round*/) {}
  virtual void RoundEnded(const RoundRecord& /*record*/) {}
  virtual void RoundSettled(const SettledRound& /*settled*/) {}
  virtual void SettingChanged(const SettingChange& /*change*/) {}
  // The population was replaced between rounds (its census retaken).
  virtual void WorldReplaced(const RoundRecord& /*record*/) {}
  // A round has a trial per agent: only observers that say so when they are
  // added hear them, so that the others cost the trials nothing.
  virtual bool WantsTrials() const { return false; }
  virtual void TrialStarting(const TrialRecord& /*record*/) {}
  virtual void TrialEnded(const TrialRecord& /*record*/) {}
  virtual void RunEnded(const RunResult& /*result*/) {}
};

}  // namespace quillmere
