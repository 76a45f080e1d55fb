#include "dynamics/run.h"

#include "dynamics/similarity.h"
#include "model/initial_population.h"
#include "stats/census.h"
#include "stats/entropy.h"

namespace quillmere {

void Run::AgentPosition(std::int32_t agentNo, int& X, int& Y) {
  X = agentNo % kGridSize;
  if (X == 0) X = kGridSize;
  Y = (agentNo - 1) / kGridSize + 1;
}

RunResult Run::Execute() {
  SetParameters();
  InitRun();
  do {
    NewRound();
    for (Iteration = 1; Iteration <= kAgentCount; ++Iteration) {
      AgentNo = Order[Iteration];
      LocateAgent();
      TryMutation();
      display_.DrawAgent(AgentX, AgentY);
    }
    TakeCensus();
    CheckStop();
  } while (!StopFlag);
  ReportEnd();
  return RunResult{Round, Entropy, stopReasons_};
}

void Run::SetParameters() {
  MaxRounds = settings_.MaxRounds();
  PMutation = settings_.PMutation();
}

void Run::InitRun() {
  if (startingWorld_ != nullptr) {
    SeedFromWorld(model_, *startingWorld_, settings_, clock_);
  } else {
    DefaultValues(model_, settings_, clock_);
  }
  display_.StrategyMap();
  display_.DrawMap();
  display_.ProcessFrame();
  StopFlag = false;
  Round = 0;
  ComputeEntropy(model_, Entropy);
  log_.Append(StartLine(Round, Entropy, decimalSeparator_));
  CountStrategies(model_);
}

void Run::NewRound() {
  ++Round;
  display_.ShowRound(Round);
  ShuffleOrder();
  Improved = 0;
}

void Run::ShuffleOrder() {
  for (int i = 1; i <= kAgentCount; ++i) Order[i] = i;
  for (int pass = 0; pass < 10 * kAgentCount; ++pass) {
    const int a = static_cast<int>(model_.Random.Integer(kAgentCount)) + 1;
    const int b = static_cast<int>(model_.Random.Integer(kAgentCount)) + 1;
    std::swap(Order[a], Order[b]);
  }
}

void Run::LocateAgent() {
  display_.ShowIteration(Iteration);
  int X = 0;
  int Y = 0;
  AgentPosition(AgentNo, X, Y);
  AgentX = static_cast<std::uint8_t>(X);
  AgentY = static_cast<std::uint8_t>(Y);
}

void Run::TryMutation() {
  TAgent& agent = model_.World(AgentX, AgentY);
  const int dimSize = model_.DimSize;
  const TStrategy reference = agent.Strategy;
  const int distancePar = settings_.DistanceParItem();
  const double S0 = Similarity(model_, AgentX, AgentY, reference, distancePar);
  for (int i = 1; i <= dimSize; ++i) {
    if (model_.Random.Real() < PMutation) agent.Strategy[i] = agent.Strategy[i] == 0 ? 1 : 0;
  }
  agent.Score = Similarity(model_, AgentX, AgentY, reference, distancePar);
  if (agent.Score > S0) {
    ++Improved;
  } else {
    for (int i = 1; i <= dimSize; ++i) agent.Strategy[i] = reference[i];
    agent.Score = S0;
  }
}

void Run::TakeCensus() {
  for (int s = 1; s <= model_.StrategyCount; ++s) model_.PrevFreq[s] = model_.Freq[s];
  CountStrategies(model_);
  display_.DrawProcess(Round);
}

void Run::CheckStop() {
  stopReasons_ = 0;
  if (Round >= MaxRounds) stopReasons_ |= kStopRoundLimit;
  ComputeEntropy(model_, Entropy);
  log_.Append(RoundLine(Round, Improved, Entropy, decimalSeparator_));
  if (observer_ != nullptr) observer_->RoundEnded(RoundRecord{Round, Improved, Entropy, model_});
  auto& history = model_.ImproveHistory;
  for (int k = 5; k >= 2; --k) history[k] = history[k - 1];
  history[1] = Improved;
  if (history[1] + history[2] + history[3] == 0) stopReasons_ |= kStopNoChange;
  for (int s = 1; s <= kMaxStrategies; ++s) {
    if (model_.Freq[s] == kAgentCount) stopReasons_ |= kStopUniform;
  }
  StopFlag = stopReasons_ != 0;
}

void Run::ReportEnd() { log_.Append(kClosingLine); }

}  // namespace quillmere
