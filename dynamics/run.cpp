#include "dynamics/run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <utility>

#include "dynamics/fetch_ahead.h"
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
  while (!StopFlag) {
    NewRound();
    // Beyond the caches every trial waits for its agent's data: it is asked
    // for a few trials ahead. Smaller tori stay in the caches and skip this.
    constexpr std::int32_t kAhead = 8;
    const bool prefetch = agents_ >= kPrefetchAgents;
    for (Iteration = 1; Iteration <= agents_; ++Iteration) {
      if (prefetch && Iteration + kAhead <= agents_)
        PrefetchAgent(Order[static_cast<std::size_t>(Iteration - 1 + kAhead)]);
      AgentNo = Order[static_cast<std::size_t>(Iteration - 1)];
      LocateAgent();
      TryMutation();
      display_.DrawAgent(AgentX, AgentY);
      if (!trialObservers_.empty()) ReportTrial();
      if (stop_->load(std::memory_order_relaxed)) return Interrupted();
    }
    TakeCensus();
    CheckStop();
    const SettledRound settled{Round, stopReasons_, *this};
    for (RunObserver* observer : observers_) observer->RoundSettled(settled);
  }
  ReportEnd();
  const RunResult result{Round, Entropy, stopReasons_};
  for (RunObserver* observer : observers_) observer->RunEnded(result);
  return result;
}

void Run::SetParameters() {
  MaxRounds = settings_.MaxRounds();
  PMutation = settings_.PMutation();
}

void Run::ContinueFrom(const RunCheckpoint& checkpoint) {
  if (auto problem = ContinuationProblem(checkpoint, settings_)) throw std::invalid_argument(*problem);
  checkpoint_ = &checkpoint;
}

RunCheckpoint Run::Checkpoint() const {
  Settings settings = SettingsFrom(settings_);
  settings.maxRounds = MaxRounds;
  settings.pMutation = PMutation;
  return CaptureCheckpoint(model_, settings, seed_, Round, Entropy);
}

void Run::InitRun() {
  if (checkpoint_ != nullptr) return ResumeRun();
  seed_ = clock_.Read();  // kept for checkpoints; the seeding reads it once all the same
  FixedClock seed(seed_);
  if (startingWorld_ != nullptr) {
    SeedFromWorld(model_, *startingWorld_, settings_, seed);
  } else {
    DefaultValues(model_, settings_, seed);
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
  const RunStart start{RoundRecord{Round, 0, Entropy, model_}, MaxRounds, PMutation, settings_, false};
  for (RunObserver* observer : observers_) observer->RunStarted(start);
}

// As InitRun, from the checkpoint: no log line (its round's line is written),
// and the stop rules as they stand for this run's limit.
void Run::ResumeRun() {
  RestoreCheckpoint(*checkpoint_, model_);
  seed_ = checkpoint_->seed;
  side_ = model_.World.Side();
  agents_ = model_.World.AgentCount();
  scores_->Load(model_, settings_.Radius());
  display_.StrategyMap();
  display_.DrawMap();
  display_.ProcessFrame();
  Round = checkpoint_->round;
  Entropy = checkpoint_->entropy;
  stopReasons_ = StopRules();
  StopFlag = stopReasons_ != 0;
  const RunStart start{RoundRecord{Round, model_.ImproveHistory[1], Entropy, model_}, MaxRounds, PMutation, settings_,
                       true};
  for (RunObserver* observer : observers_) observer->RunStarted(start);
}

void Run::NewRound() {
  ++Round;
  display_.ShowRound(Round);
  ShuffleOrder();
  Improved = 0;
}

// Ten random swaps per agent, the draws two swaps at a time so that the
// generator's steps overlap, from a copy of the generator kept in registers.
// On a large torus each swap reads two random places of an order far larger
// than the caches, so there the draws are taken a few swaps ahead and their
// places fetched meanwhile: the draws, their order and so the order of the
// agents are the same, only the waiting overlaps.
void Run::ShuffleOrder() {
  Order.resize(static_cast<std::size_t>(agents_));
  for (std::int32_t i = 1; i <= agents_; ++i) Order[static_cast<std::size_t>(i - 1)] = i;
  const auto agents = static_cast<std::uint32_t>(agents_);
  const std::int64_t swaps = 10 * static_cast<std::int64_t>(agents_);  // even: whole blocks of two
  std::int32_t* order = Order.data();
  Pcg32 random = model_.Random;
  if (agents_ < kPrefetchAgents) {
    for (std::int64_t pass = 0; pass < swaps; pass += 2) {
      const auto places = random.Integers<4>(agents);
      std::swap(order[places[0]], order[places[1]]);
      std::swap(order[places[2]], order[places[3]]);
    }
    model_.Random = random;
    return;
  }
  constexpr std::int64_t kAhead = 16;
  std::array<std::uint32_t, 2 * kAhead> drawn{};  // swap k takes places 2k and 2k + 1 (mod the ring)
  const auto drawTwo = [&](std::int64_t pass) {
    const auto places = random.Integers<4>(agents);
    const auto at = static_cast<std::size_t>(2 * (pass % kAhead));
    for (std::size_t k = 0; k < places.size(); ++k) {
      drawn[at + k] = places[k];
      FetchAhead<1>(&order[places[k]]);
    }
  };
  for (std::int64_t pass = 0; pass < kAhead; pass += 2) drawTwo(pass);
  for (std::int64_t pass = 0; pass < swaps; pass += 2) {
    const auto at = static_cast<std::size_t>(2 * (pass % kAhead));
    std::swap(order[drawn[at]], order[drawn[at + 1]]);
    std::swap(order[drawn[at + 2]], order[drawn[at + 3]]);
    if (pass + kAhead < swaps) drawTwo(pass);
  }
  model_.Random = random;
}

void Run::PrefetchAgent(std::int32_t agentNo) const {
  int X = 0;
  int Y = 0;
  AgentPosition(agentNo, X, Y, side_);
  scores_->Prefetch(X, Y);
}

void Run::LocateAgent() {
  display_.ShowIteration(Iteration);
  int X = 0;
  int Y = 0;
  AgentPosition(AgentNo, X, Y, side_);
  AgentX = X;
  AgentY = Y;
}

// The trial works on the strategy codes and the sums; the agent itself is
// read and written only when its change is kept (or its score is), so that
// on a large torus a rejected trial does not wait for it.
void Run::TryMutation() {
  const int dimSize = model_.DimSize;
  scores_->Use(settings_.Distance());
  const unsigned before = scores_->Code(AgentX, AgentY);
  unsigned flipped = 0;  // trait i is bit DimSize - i of a strategy code
  // Without branches: a flip is a coin toss that no predictor can learn.
  for (int i = 1; i <= dimSize; ++i) flipped |= (model_.Random.Real() < PMutation ? 1u : 0u) << (dimSize - i);
  const unsigned after = before ^ flipped;
  // S1 of no flips is S0 to the last bit: no gain.
  const bool gains = flipped != 0 && scores_->Gains(AgentX, AgentY, before, flipped);
  if (keepScores_) {
    model_.World(AgentX, AgentY).Score = gains ? scores_->Score(AgentX, AgentY, after, dimSize - std::popcount(flipped))
                                               : scores_->Score(AgentX, AgentY, before, dimSize);
  }
  if (gains) {
    ++Improved;
    scores_->Change(AgentX, AgentY, after);
    TStrategy& strategy = model_.World(AgentX, AgentY).Strategy;
    for (int i = 1; i <= dimSize; ++i) {
      if (((flipped >> (dimSize - i)) & 1u) != 0) strategy[i] = strategy[i] == 0 ? 1 : 0;
    }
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
  ComputeEntropy(model_, Entropy);
  log_.Append(RoundLine(Round, Improved, Entropy, decimalSeparator_));
  const RoundRecord record{Round, Improved, Entropy, model_};
  for (RunObserver* observer : observers_) observer->RoundEnded(record);
  auto& history = model_.ImproveHistory;
  for (int k = 5; k >= 2; --k) history[k] = history[k - 1];
  history[1] = Improved;
  stopReasons_ = StopRules();
  StopFlag = stopReasons_ != 0;
}

// The rules read only the round, the history and the census, all set by now.
unsigned Run::StopRules() const {
  unsigned reasons = 0;
  if (Round >= MaxRounds) reasons |= kStopRoundLimit;
  const auto& history = model_.ImproveHistory;
  if (history[1] + history[2] + history[3] == 0) reasons |= kStopNoChange;
  for (int s = 1; s <= model_.StrategyCount; ++s) {  // the census leaves the entries above at 0
    if (model_.Freq[s] == agents_) reasons |= kStopUniform;
  }
  return reasons;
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
