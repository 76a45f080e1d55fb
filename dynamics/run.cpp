// SPDX-License-Identifier: MIT
#include "dynamics/run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <utility>

#include "dynamics/fetch_ahead.h"
#include "model/initial_population.h"
#include "model/network_space.h"
#include "model/setting_axes.h"
#include "stats/census.h"
#include "stats/entropy.h"

namespace quillmere {

namespace {

Settings Resolved(Settings settings) {
  settings.radius = RadiusOf(settings);
  return settings;
}

}  // namespace

Run::Run(Model& model, const Settings& settings, std::uint64_t seed)
    : model_(model), settings_(Resolved(settings)), seed_(seed) {}

RunResult Run::Execute() {
  Start();
  while (!finished_) StepRound();
  return result_;
}

void Run::ContinueFrom(const RunCheckpoint& checkpoint) {
  if (auto problem = ContinuationProblem(checkpoint, settings_)) throw std::invalid_argument(*problem);
  checkpoint_ = &checkpoint;
}

RunCheckpoint Run::Checkpoint() const {
  Settings settings = settings_;
  settings.maxRounds = MaxRounds;
  settings.pMutation = PMutation;
  RunCheckpoint checkpoint = CaptureCheckpoint(model_, settings, seed_, Round, Entropy);
  checkpoint.changes = changes_;
  return checkpoint;
}

void Run::Start() {
  if (started_) return;
  started_ = true;
  MaxRounds = settings_.maxRounds;
  PMutation = settings_.pMutation;
  InitRun();
  if (StopFlag) ReportEnd();  // a checkpoint at which a stop rule holds
}

void Run::InitRun() {
  if (checkpoint_ != nullptr) return ResumeRun();
  FixedClock seed(seed_);
  if (startingWorld_ != nullptr) {
    SeedFromWorld(model_, *startingWorld_, settings_, seed);
  } else {
    DefaultValues(model_, settings_, seed);
  }
  LoadScores();
  StopFlag = false;
  Round = 0;
  ComputeEntropy(model_, Entropy);
  CountStrategies(model_);
  const RunStart start{RoundRecord{Round, 0, Entropy, model_, settings_}, settings_, false};
  for (RunObserver* observer : observers_) observer->RunStarted(start);
}

// As InitRun, from the checkpoint: its round has been reported already, and
// the stop rules are as they stand for this run's limit.
void Run::ResumeRun() {
  RestoreCheckpoint(*checkpoint_, model_);
  seed_ = checkpoint_->seed;
  // The settings hold the changes up to the checkpoint's round; those to come
  // join any scheduled for this run.
  std::vector<ScheduledChange> scheduled = std::move(changes_);
  changes_ = checkpoint_->changes;
  changesApplied_ = 0;
  while (changesApplied_ < changes_.size() && changes_[changesApplied_].afterRound < checkpoint_->round) {
    ++changesApplied_;
  }
  for (const ScheduledChange& change : scheduled) {
    const auto later = std::upper_bound(
        changes_.begin() + static_cast<std::ptrdiff_t>(changesApplied_), changes_.end(), change.afterRound,
        [](std::int32_t round, const ScheduledChange& c) { return round < c.afterRound; });
    changes_.insert(later, change);
  }
  LoadScores();
  Round = checkpoint_->round;
  Entropy = checkpoint_->entropy;
  stopReasons_ = StopRules();
  StopFlag = stopReasons_ != 0;
  const RunStart start{RoundRecord{Round, model_.ImproveHistory[1], Entropy, model_, settings_}, settings_, true};
  for (RunObserver* observer : observers_) observer->RunStarted(start);
}

void Run::LoadScores() {
  agents_ = model_.World.AgentCount();
  if (!space_) space_ = MakeSpace(settings_);
  if (const TorusSpace* torus = space_->AsTorus(); torus != nullptr && !walkScores_) {
    if (!fast_) fast_ = std::make_unique<ScoreKernel>();
    fast_->StopWhen(*stop_);
    fast_->Load(model_, torus->Radius(), torus->Shape());
    fast_->Use(DistanceOf(settings_));
  } else if (const NetworkSpace* network = space_->AsNetwork(); network != nullptr && !walkScores_) {
    if (!network_) network_ = std::make_unique<NetworkKernel>();
    network_->StopWhen(*stop_);
    network_->Load(model_, *network);
    network_->Use(DistanceOf(settings_));
  } else {
    if (!walked_) walked_ = std::make_unique<WalkedKernel>();
    walked_->Load(model_, *space_);
    walked_->Use(DistanceOf(settings_));
  }
}

const DecisionCounts& Run::Decisions() const {
  return WithKernel([](const auto& kernel) -> const DecisionCounts& { return kernel.Decisions(); });
}

void Run::StepTrial() {
  if (!started_) Start();
  if (finished_) return;
  if (!roundOpen_) NewRound();
  WithKernel([this](auto& kernel) { TrialsOfRound(kernel, Iteration + 1); });
  if (finished_) return;
  if (Iteration == agents_) EndRound();
}

void Run::StepRound() {
  if (!started_) Start();
  if (finished_) return;
  if (!roundOpen_) NewRound();
  WithKernel([this](auto& kernel) { TrialsOfRound(kernel, agents_); });
  if (!finished_) EndRound();
}

// The trials of the round under way up to the `last`-th, unless asked to stop.
template <class Kernel>
void Run::TrialsOfRound(Kernel& kernel, std::int32_t last) {
  // Beyond the caches every trial waits for its agent's data: it is asked
  // for a few trials ahead. Smaller tori stay in the caches and skip this.
  constexpr std::int32_t kAhead = 8;
  const bool prefetch = agents_ >= kPrefetchAgents;
  // Asked to stop between rounds, or while the kernel was forming its sums.
  if (stop_->load(std::memory_order_relaxed)) return Interrupted();
  while (Iteration < last) {
    if (prefetch && Iteration + kAhead < agents_) {
      kernel.Prefetch(kernel.Locate(Order[static_cast<std::size_t>(Iteration + kAhead)]));
    }
    Trial(kernel);
    if (stop_->load(std::memory_order_relaxed)) return Interrupted();
  }
}

void Run::NewRound() {
  ApplyChangesDue();
  ++Round;
  roundOpen_ = true;
  Iteration = 0;
  for (RunObserver* observer : observers_) observer->RoundBegun(Round);
  ShuffleOrder();
  Improved = 0;
}

// The next trial of the round under way: its agent, the trial, and those who watch.
template <class Kernel>
inline void Run::Trial(Kernel& kernel) {
  Agent = Order[static_cast<std::size_t>(Iteration)];
  ++Iteration;
  if (!trialObservers_.empty()) ReportTrial(false);
  TryMutation(kernel);
  if (!trialObservers_.empty()) ReportTrial(true);
}

void Run::EndRound() {
  roundOpen_ = false;
  TakeCensus();
  CheckStop();
  const SettledRound settled{Round, stopReasons_, *this};
  for (RunObserver* observer : observers_) observer->RoundSettled(settled);
  if (StopFlag) ReportEnd();
}

// Ten random swaps per agent, the draws two swaps at a time so that the
// generator's steps overlap, from a copy of the generator kept in registers.
// On a large torus each swap reads two random places of an order far larger
// than the caches, so there the draws are taken a few swaps ahead and their
// places fetched meanwhile: the draws, their order and so the order of the
// agents are the same, only the waiting overlaps.
void Run::ShuffleOrder() {
  Order.resize(static_cast<std::size_t>(agents_));
  for (std::int32_t i = 0; i < agents_; ++i) Order[static_cast<std::size_t>(i)] = i;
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

// The trial works on the strategy codes and the sums; the agent itself is
// read and written only when its change is kept (or its score is), so that
// on a large torus a rejected trial does not wait for it.
template <class Kernel>
void Run::TryMutation(Kernel& kernel) {
  const Site site = kernel.Locate(Agent);
  const int dimSize = model_.DimSize;
  const unsigned before = kernel.Code(site);
  unsigned flipped = 0;  // trait i is bit DimSize - i of a strategy code
  // Without branches: a flip is a coin toss that no predictor can learn.
  for (int i = 1; i <= dimSize; ++i) flipped |= (model_.Random.Real() < PMutation ? 1u : 0u) << (dimSize - i);
  const unsigned after = before ^ flipped;
  // S1 of no flips is S0 to the last bit: no gain.
  const bool gains = flipped != 0 && kernel.Gains(site, before, flipped);
  if (keepScores_) {
    model_.World[Agent].Score =
        gains ? kernel.Score(site, after, dimSize - std::popcount(flipped)) : kernel.Score(site, before, dimSize);
  }
  if (gains) {
    ++Improved;
    kernel.Change(site, after);
    TStrategy& strategy = model_.World[Agent].Strategy;
    for (int i = 1; i <= dimSize; ++i) {
      if (((flipped >> (dimSize - i)) & 1u) != 0) strategy[i] = strategy[i] == 0 ? 1 : 0;
    }
  }
}

void Run::ReportTrial(bool ended) {
  const TrialRecord record{Round, Iteration, Agent, model_};
  for (RunObserver* observer : trialObservers_) {
    if (ended) {
      observer->TrialEnded(record);
    } else {
      observer->TrialStarting(record);
    }
  }
}

void Run::TakeCensus() {
  for (int s = 1; s <= model_.StrategyCount; ++s) model_.PrevFreq[s] = model_.Freq[s];
  CountStrategies(model_);
}

void Run::CheckStop() {
  ComputeEntropy(model_, Entropy);
  const RoundRecord record{Round, Improved, Entropy, model_, settings_};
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

void Run::ReportEnd() { End(RunResult{Round, Entropy, stopReasons_}); }

// The round under way is abandoned: the run's outcome is its last whole
// round's, and no stop rule was checked after it.
void Run::Interrupted() { End(RunResult{Round - 1, Entropy, kStopInterrupted}); }

void Run::End(const RunResult& result) {
  finished_ = true;
  roundOpen_ = false;
  result_ = result;
  for (RunObserver* observer : observers_) observer->RunEnded(result);
}

void Run::RequireBetweenRounds(const char* what) const {
  if (!started_ || finished_ || roundOpen_) {
    throw std::logic_error(std::string(what) + " only between the rounds of a run under way");
  }
}

namespace {

// The axis of a setting that may change between rounds, or a one-line refusal.
const SettingAxis& ChangeableAxis(std::string_view setting) {
  const SettingAxis* axis = FindSettingAxis(setting);
  if (axis == nullptr) throw std::invalid_argument("'" + std::string(setting) + "' is not a setting");
  if (!axis->changesBetweenRounds) {
    std::string changeable;
    for (const SettingAxis& other : SettingAxes()) {
      if (other.changesBetweenRounds) changeable += (changeable.empty() ? "" : ", ") + std::string(other.name);
    }
    throw std::invalid_argument(std::string(axis->name) + " cannot change between rounds (" + changeable + " can)");
  }
  return *axis;
}

// The change as its axis spells its value, or the axis's refusal.
ScheduledChange Checked(std::int32_t afterRound, std::string_view setting, std::string_view value,
                        const Settings& settings) {
  const SettingAxis& axis = ChangeableAxis(setting);
  Settings changed = settings;
  if (std::string complaint = axis.read(value, changed); !complaint.empty()) {
    throw std::invalid_argument(std::string(axis.name) + ": " + complaint);
  }
  return {afterRound, std::string(axis.name), axis.write(changed)};
}

}  // namespace

void Run::ChangeSetting(std::string_view setting, std::string_view value) {
  RequireBetweenRounds("a setting can change");
  ScheduledChange change = Checked(Round, setting, value, settings_);
  changes_.insert(changes_.begin() + static_cast<std::ptrdiff_t>(changesApplied_), change);
  ++changesApplied_;
  Apply(change);
}

void Run::ScheduleChange(std::int32_t afterRound, std::string_view setting, std::string_view value) {
  if (started_ && (finished_ || roundOpen_ || afterRound < Round)) {
    throw std::logic_error("a change can be scheduled only before the run or between rounds, for a round to come");
  }
  const ScheduledChange change = Checked(afterRound, setting, value, settings_);
  // After the changes of rounds up to its own, those of its round in the order given.
  const auto later = std::upper_bound(
      changes_.begin() + static_cast<std::ptrdiff_t>(changesApplied_), changes_.end(), change.afterRound,
      [](std::int32_t round, const ScheduledChange& c) { return round < c.afterRound; });
  changes_.insert(later, change);
  if (started_) ApplyChangesDue();
}

// The changes due after the last whole round, before the next begins.
void Run::ApplyChangesDue() {
  while (changesApplied_ < changes_.size() && changes_[changesApplied_].afterRound <= Round) {
    Apply(changes_[changesApplied_++]);
  }
}

void Run::Apply(const ScheduledChange& change) {
  const SettingAxis& axis = *FindSettingAxis(change.setting);
  const Settings before = settings_;
  axis.read(change.value, settings_);
  PMutation = settings_.pMutation;
  if (!(settings_.distancePar == before.distancePar)) {
    if (fast_) {
      fast_->Use(settings_.distancePar);
    } else {
      walked_->Use(settings_.distancePar);
    }
  }
  const SettingChange heard{change.afterRound, change.setting, settings_};
  for (RunObserver* observer : observers_) observer->SettingChanged(heard);
}

void Run::ReplaceWorld(const TWorld& world) {
  RequireBetweenRounds("the population can be replaced");
  if (world.Side() != model_.World.Side()) throw std::invalid_argument("a population of another side than the run's");
  model_.World = world;
  for (std::int32_t agent = 0; agent < agents_; ++agent) model_.World[agent].Score = 0.0;
  CountStrategies(model_);
  ComputeEntropy(model_, Entropy);
  LoadScores();
  const RoundRecord record{Round, 0, Entropy, model_, settings_};
  for (RunObserver* observer : observers_) observer->WorldReplaced(record);
}

}  // namespace quillmere
