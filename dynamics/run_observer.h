#pragma once
// Observers of a run: whatever records or shows a run besides the window's
// display (tables, pictures, statistics, movies). A run tells each of them,
// in the order they were added, when it starts (the starting population and
// census as round 0, and the settings it read), as each round ends, and
// when it ends. They only look: the run's numbers never depend on them.

#include <cstdint>

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere {

// Which stop rules held after the last round (several may).
enum StopReason : unsigned {
  kStopRoundLimit = 1u << 0,
  kStopNoChange = 1u << 1,
  kStopUniform = 1u << 2,
};

// The population and census as a round left them (round 0: as seeded).
struct RoundRecord {
  std::int32_t Round;
  std::int32_t Improved;  // 0 for round 0
  double Entropy;
  const Model& model;  // World and Freq as of this round
};

struct RunStart {
  RoundRecord round0;
  std::int32_t MaxRounds;
  double PMutation;
  const SettingsSource& settings;  // the other settings, read where the run reads them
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
  virtual void RunEnded(const RunResult& /*result*/) {}
};

}  // namespace quillmere
