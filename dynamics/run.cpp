#include "dynamics/run.h"

#include <bit>

#include "model/initial_population.h"
#include "stats/census.h"
#include "stats/entropy.h"

namespace quillmere {

void Run::AgentPosition(std::int32_t agentNo, int& X, int& Y, int side) {
  X = agentNo % side;
  if (X == 0) X = side;
  Y = (agentNo - 1) / side + 1;
}

RunResult Run::Execute() {
  SetParameters();
  InitRun();
  do {
    NewRound();
    for (Iteration = 1; Iteration <= agents_; ++Iteration) {
      AgentNo = Order[static_cast<std::size_t>(Iteration - 1)];
      LocateAgent();
      TryMutation();
      display_.DrawAgent(AgentX, AgentY);
      if (!trialObservers_.empty()) ReportTrial();
      if (stop_->load(std::memory_order_relaxed)) return Interrupted();
    }
    TakeCensus();
    CheckStop();
  } while (!StopFlag);
  ReportEnd();
  const RunResult result{Round, Entropy, stopReasons_};
  for (RunObserver* observer : observers_) observer->RunEnded(result);
  return result;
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
  side_ = model_.World.Side();
  agents_ = model_.World.AgentCount();
  scores_->Load(model_, settings_.Radius());
  display_.StrategyMap();
  display_.DrawMap();
  display_.ProcessFrame();
  StopFlag = false;
  Round = 0;
  ComputeEntropy(model_, Entropy);
  log_.Append(StartLine(Round, Entropy, decimalSeparator_));
  CountStrategies(model_);
  const RunStart start{RoundRecord{Round, 0, Entropy, model_}, MaxRounds, PMutation, settings_};
  for (RunObserver* observer : observers_) observer->RunStarted(start);
}

void Run::NewRound() {
  ++Round;
  display_.ShowRound(Round);
  ShuffleOrder();
  Improved = 0;
}

void Run::ShuffleOrder() {
  Order.resize(static_cast<std::size_t>(agents_));
  for (std::int32_t i = 1; i <= agents_; ++i) Order[static_cast<std::size_t>(i - 1)] = i;
  const auto agents = static_cast<std::uint32_t>(agents_);
  for (std::int64_t pass = 0; pass < 10 * static_cast<std::int64_t>(agents_); ++pass) {
    const std::uint32_t a = model_.Random.Integer(agents);
    const std::uint32_t b = model_.Random.Integer(agents);
    std::swap(Order[a], Order[b]);
  }
}

void Run::LocateAgent() {
  display_.ShowIteration(Iteration);
  int X = 0;
  int Y = 0;
  AgentPosition(AgentNo, X, Y, side_);
  AgentX = X;
  AgentY = Y;
}

void Run::TryMutation() {
  TAgent& agent = model_.World(AgentX, AgentY);
  const int dimSize = model_.DimSize;
  const TStrategy reference = agent.Strategy;
  scores_->UseItem(settings_.DistanceParItem());
  const unsigned before = scores_->Code(AgentX, AgentY);
  unsigned flipped = 0;  // trait i is bit DimSize - i of a strategy code
  for (int i = 1; i <= dimSize; ++i) {
    if (model_.Random.Real() < PMutation) {
      agent.Strategy[i] = agent.Strategy[i] == 0 ? 1 : 0;
      flipped |= 1u << (dimSize - i);
    }
  }
  const unsigned after = before ^ flipped;
  double S0 = 0.0;
  if (flipped == 0) {
    // The same traits, the same sum: S1 is S0 to the last bit.
    S0 = scores_->Score(AgentX, AgentY, before, dimSize);
    agent.Score = S0;
  } else {
    // The kernel still holds the old traits until Change, so S0 may follow the draws.
    scores_->ScoreBoth(AgentX, AgentY, before, after, dimSize - std::popcount(flipped), S0, agent.Score);
  }
  if (agent.Score > S0) {
    ++Improved;
    scores_->Change(AgentX, AgentY, after);
  } else {
    for (int i = 1; i <= dimSize; ++i) agent.Strategy[i] = reference[i];
    agent.Score = S0;
  }
}

void Run::ReportTrial() {
  const TrialRecord record{Round, Iteration, model_};
  for (RunObserver* observer : trialObservers_) observer->TrialEnded(record);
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
  const RoundRecord record{Round, Improved, Entropy, model_};
  for (RunObserver* observer : observers_) observer->RoundEnded(record);
  auto& history = model_.ImproveHistory;
  for (int k = 5; k >= 2; --k) history[k] = history[k - 1];
  history[1] = Improved;
  if (history[1] + history[2] + history[3] == 0) stopReasons_ |= kStopNoChange;
  for (int s = 1; s <= kMaxStrategies; ++s) {
    if (model_.Freq[s] == agents_) stopReasons_ |= kStopUniform;
  }
  StopFlag = stopReasons_ != 0;
}

void Run::ReportEnd() { log_.Append(kClosingLine); }

// The round under way is abandoned: the run's outcome is its last whole
// round's, and no stop rule was checked after it.
RunResult Run::Interrupted() {
  const RunResult result{Round - 1, Entropy, kStopInterrupted};
  for (RunObserver* observer : observers_) observer->RunEnded(result);
  return result;
}

}  // namespace quillmere
