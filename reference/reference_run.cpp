// SPDX-License-Identifier: MIT
#include "reference/reference_run.h"

#include <utility>
#include <vector>

#include "model/initial_population.h"
#include "reference/reference_entropy.h"
#include "reference/reference_score.h"
#include "reference/reference_spaces.h"
#include "stats/run_log.h"

namespace quillmere::reference {
namespace {

// The run's variables, shared by its steps.
struct RunState {
  RunState(Model& m, const Settings& s) : model(m), settings(s) {}
  Model& model;
  const Settings& settings;
  RunOutcome outcome;
  std::int32_t MaxRounds = 0;
  double PMutation = 0.0;
  double Entropy = 0.0;
  bool StopFlag = false;
  std::int32_t Round = 0;
  // ShuffleOrder fills entries 1 to Agents afresh each round.
  std::vector<std::int32_t> Order;  // 1-based: Order[0] is not used
  std::int32_t Improved = 0;
  int Side = kGridSize;
  std::int32_t Agents = kAgentCount;
  Scorer Score;  // of the settings' space, radius and distance (the window cannot change it during a run)
};

void SetParameters(RunState& run) {
  run.MaxRounds = run.settings.maxRounds;
  run.PMutation = run.settings.pMutation;
}

void InitRun(RunState& run, std::uint64_t seed, const TWorld* start) {
  const Settings& settings = run.settings;
  FixedClock clock(seed);
  if (start != nullptr) {
    SeedFromWorld(run.model, *start, settings, clock);
  } else {
    DefaultValues(run.model, settings, clock);
  }
  // Side and Agents are read only once the world is in place, since a given start world brings its
  // own size.
  run.Side = run.model.World.Side();
  run.Agents = run.model.World.AgentCount();
  // Built once per run: with a network and no radius set, this searches from every agent.
  run.Score = ScorerOf(settings, DistanceOf(settings));
  run.Order.assign(static_cast<std::size_t>(run.Agents) + 1, 0);
  run.StopFlag = false;
  run.Round = 0;
  ComputeEntropy(run.model, run.Entropy);
  // The opening line is logged before the census; the counts made next are what the first
  // TakeCensus copies into PrevFreq.
  run.outcome.log.push_back(StartLine(run.Round, run.Entropy));
  CountStrategies(run.model);
}

void ShuffleOrder(RunState& run) {
  // Starting again from 1, 2, 3... makes a round's order depend on its draws alone, not on the
  // previous order.
  for (std::int32_t i = 1; i <= run.Agents; ++i) run.Order[static_cast<std::size_t>(i)] = i;
  // The product is taken in 64 bits so that a large population cannot overflow it. 2,500 agents
  // give 25,000 swaps; a pass with a equal to b changes nothing but still uses two draws.
  for (std::int64_t pass = 0; pass < 10 * static_cast<std::int64_t>(run.Agents); ++pass) {
    const auto a = run.model.Random.Integer(static_cast<std::uint32_t>(run.Agents)) + 1;
    const auto b = run.model.Random.Integer(static_cast<std::uint32_t>(run.Agents)) + 1;
    std::swap(run.Order[a], run.Order[b]);
  }
}

void PlayRound(RunState& run) {
  ++run.Round;
  ShuffleOrder(run);
  run.Improved = 0;
  for (std::int32_t Iteration = 1; Iteration <= run.Agents; ++Iteration) {
    const std::int32_t AgentNo = run.Order[static_cast<std::size_t>(Iteration)];
    // On a side of 50, agent 50 gives 0 here and becomes column 50 of row 1, while agent 51 is
    // column 1 of row 2.
    int AgentX = AgentNo % run.Side;
    if (AgentX == 0) AgentX = run.Side;
    const int AgentY = (AgentNo - 1) / run.Side + 1;
    // Changes are made in place, so agents later in the order are scored against neighbours
    // already changed this round.
    if (TryMutationWith(run.model, AgentX, AgentY, run.PMutation, run.Score)) {
      ++run.Improved;
    }
  }
}

void TakeCensus(RunState& run) {
  // Must come before CountStrategies, which clears Freq.
  for (int s = 1; s <= run.model.StrategyCount; ++s) run.model.PrevFreq[s] = run.model.Freq[s];
  CountStrategies(run.model);
}

void CheckStop(RunState& run) {
  Model& model = run.model;
  // Tested after the round is played, so even a MaxRounds of 0 plays one round.
  if (run.Round >= run.MaxRounds) run.StopFlag = true;
  ComputeEntropy(model, run.Entropy);
  run.outcome.log.push_back(RoundLine(run.Round, run.Improved, run.Entropy));
  // Shifted from the oldest slot down, so that each value is copied before it is overwritten.
  for (int k = 5; k >= 2; --k) model.ImproveHistory[k] = model.ImproveHistory[k - 1];
  model.ImproveHistory[1] = run.Improved;
  // Counts are never negative, so the sum is 0 only when all three latest entries are 0.
  if (model.ImproveHistory[1] + model.ImproveHistory[2] + model.ImproveHistory[3] == 0) run.StopFlag = true;
  // One strategy held by every agent also ends the run.
  for (int s = 1; s <= kStrategySlots; ++s) {
    if (model.Freq[s] == run.Agents) run.StopFlag = true;
  }
}

}  // namespace

RunOutcome ExecuteRun(Model& model, const Settings& settings, std::uint64_t seed, const TWorld* start) {
  RunState run(model, settings);
  SetParameters(run);
  InitRun(run, seed, start);
  do {
    PlayRound(run);
    TakeCensus(run);
    CheckStop(run);
  } while (!run.StopFlag);
  run.outcome.log.emplace_back(kClosingLine);
  run.outcome.rounds = run.Round;
  // The outcome is a member of a local, so without the move its log would be copied.
  return std::move(run.outcome);
}

}  // namespace quillmere::reference
