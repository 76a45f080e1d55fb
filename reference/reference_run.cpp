#include "reference/reference_run.h"

#include <utility>

#include "model/initial_population.h"
#include "reference/reference_entropy.h"
#include "reference/reference_score.h"
#include "stats/run_log.h"

namespace quillmere::reference {
namespace {

// The run's variables, shared by its steps.
struct RunState {
  Model& model;
  const Settings& settings;
  RunOutcome outcome;
  std::int32_t MaxRounds = 0;
  double PMutation = 0.0;
  double Entropy = 0.0;
  bool StopFlag = false;
  std::int32_t Round = 0;
  std::int32_t Order[kAgentCount + 1] = {};
  std::int32_t Improved = 0;
};

void SetParameters(RunState& run) {
  run.MaxRounds = run.settings.maxRounds;
  run.PMutation = run.settings.pMutation;
}

void InitRun(RunState& run, std::uint64_t seed, const TWorld* start) {
  FixedSettings settings(run.settings);
  FixedClock clock(seed);
  if (start != nullptr) {
    SeedFromWorld(run.model, *start, settings, clock);
  } else {
    DefaultValues(run.model, settings, clock);
  }
  run.StopFlag = false;
  run.Round = 0;
  ComputeEntropy(run.model, run.Entropy);
  run.outcome.log.push_back(StartLine(run.Round, run.Entropy));
  CountStrategies(run.model);
}

void ShuffleOrder(RunState& run) {
  for (int i = 1; i <= kAgentCount; ++i) run.Order[i] = i;
  for (int pass = 0; pass < 10 * kAgentCount; ++pass) {
    const int a = static_cast<int>(run.model.Random.Integer(kAgentCount)) + 1;
    const int b = static_cast<int>(run.model.Random.Integer(kAgentCount)) + 1;
    std::swap(run.Order[a], run.Order[b]);
  }
}

void PlayRound(RunState& run) {
  ++run.Round;
  ShuffleOrder(run);
  run.Improved = 0;
  for (int Iteration = 1; Iteration <= kAgentCount; ++Iteration) {
    const std::int32_t AgentNo = run.Order[Iteration];
    int AgentX = AgentNo % kGridSize;
    if (AgentX == 0) AgentX = kGridSize;
    const int AgentY = (AgentNo - 1) / kGridSize + 1;
    if (TryMutation(run.model, AgentX, AgentY, run.PMutation, run.settings.distanceParItem)) ++run.Improved;
  }
}

void TakeCensus(RunState& run) {
  for (int s = 1; s <= run.model.StrategyCount; ++s) run.model.PrevFreq[s] = run.model.Freq[s];
  CountStrategies(run.model);
}

void CheckStop(RunState& run) {
  Model& model = run.model;
  if (run.Round >= run.MaxRounds) run.StopFlag = true;
  ComputeEntropy(model, run.Entropy);
  run.outcome.log.push_back(RoundLine(run.Round, run.Improved, run.Entropy));
  for (int k = 5; k >= 2; --k) model.ImproveHistory[k] = model.ImproveHistory[k - 1];
  model.ImproveHistory[1] = run.Improved;
  if (model.ImproveHistory[1] + model.ImproveHistory[2] + model.ImproveHistory[3] == 0) run.StopFlag = true;
  for (int s = 1; s <= kMaxStrategies; ++s) {
    if (model.Freq[s] == kAgentCount) run.StopFlag = true;
  }
}

}  // namespace

RunOutcome ExecuteRun(Model& model, const Settings& settings, std::uint64_t seed, const TWorld* start) {
  RunState run{model, settings, {}};
  SetParameters(run);
  InitRun(run, seed, start);
  do {
    PlayRound(run);
    TakeCensus(run);
    CheckStop(run);
  } while (!run.StopFlag);
  run.outcome.log.emplace_back(kClosingLine);
  run.outcome.rounds = run.Round;
  return std::move(run.outcome);
}

}  // namespace quillmere::reference
