// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine_fixtures.h"
#include "stats/census.h"
#include "stats/entropy.h"
#include "stats/run_log.h"

namespace quillmere {
namespace {

using testing::MakeWorld;
using testing::RunOnce;

// Item number of "nb" in the list of distance settings, not an exponent.
constexpr int kNb = 0;

Settings Quick(int maxRounds, int distancePar = kNb, int dimSizeItem = 1) {
  Settings s;
  s.maxRounds = maxRounds;
  s.distancePar = scenarios::kWindowDistances[static_cast<std::size_t>(distancePar)];
  s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)];
  return s;
}

// Records what a display hears as compact events (the map and the chart's
// frame at the start, a round's box, each trial's iteration box before it and
// its cell after it, the round's column), and checks each round's trials.
class RecordingDisplay final : public RunObserver {
 public:
  void RunStarted(const RunStart& /*start*/) override {
    for (const char* step : {"clear", "map", "frame"}) events.emplace_back(step);
  }
  void RoundBegun(std::int32_t round) override {
    events.push_back("round " + std::to_string(round));
    visited.clear();
    expectedIteration = 1;
  }
  bool WantsTrials() const override { return true; }
  void TrialStarting(const TrialRecord& record) override {
    if (record.Iteration != expectedIteration) faults.push_back("iteration " + std::to_string(record.Iteration));
    pendingIteration = true;
    lastIteration = record.Iteration;
  }
  void TrialEnded(const TrialRecord& record) override {
    if (!pendingIteration) faults.push_back("agent drawn without its iteration");
    pendingIteration = false;
    ++expectedIteration;
    visited.insert(record.agent);
  }
  void RoundEnded(const RoundRecord& record) override {
    if (visited.size() != static_cast<std::size_t>(kAgentCount)) faults.push_back("round did not visit everyone");
    events.push_back("column " + std::to_string(record.Round));
  }

  std::vector<std::string> events;
  std::vector<std::string> faults;
  std::set<int> visited;
  int expectedIteration = 1;
  int lastIteration = 0;
  bool pendingIteration = false;
};

TEST(Run, AgentNumbersRunAlongTheRowsFromTheTop) {
  const struct { int n, X, Y; } cases[] = {{1, 1, 1}, {50, 50, 1}, {51, 1, 2}, {2500, 50, 50}, {137, 37, 3}};
  for (auto c : cases) {
    const GridCell cell = CellOfAgent(c.n - 1, kGridSize);
    EXPECT_EQ(cell.X, c.X) << c.n;
    EXPECT_EQ(cell.Y, c.Y) << c.n;
    EXPECT_EQ(AgentAtCell(c.X, c.Y, kGridSize), c.n - 1) << c.n;
  }
}

TEST(Run, HandsOffToTheDisplayInTheRunsOrderVisitingEveryAgentOncePerRound) {
  auto model = std::make_unique<Model>();
  RecordingDisplay display;
  const auto outcome = RunOnce(*model, Quick(3), 11, nullptr, &display);
  const std::vector<std::string> expected{"clear",   "map",      "frame",   "round 1", "column 1",
                                          "round 2", "column 2", "round 3", "column 3"};
  EXPECT_EQ(display.events, expected);
  // The streamed message is evaluated only when the check fails, and then faults has a front
  // element to show.
  EXPECT_TRUE(display.faults.empty()) << display.faults.front();
  EXPECT_EQ(display.lastIteration, 2500);
}

TEST(Run, RoundLimitEndsTheRunWithOneLinePerRound) {
  auto model = std::make_unique<Model>();
  const auto outcome = RunOnce(*model, Quick(4), 3);
  // The start line, four round lines and the closing line.
  ASSERT_EQ(outcome.log.size(), 6u);
  EXPECT_EQ(outcome.log.front().rfind("0 : ", 0), 0u);
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(outcome.log[static_cast<std::size_t>(r)].rfind(std::to_string(r) + " : ", 0), 0u);
  EXPECT_EQ(outcome.log.back(), "Normal End of Job");
  EXPECT_EQ(outcome.result.rounds, 4);
  // The whole mask is compared, so the seed must give a run whose fourth round neither completes a
  // quiet spell nor leaves one strategy.
  EXPECT_EQ(outcome.result.stopReasons, kStopRoundLimit);
}

// When all agents are alike, a flip can only lose matches, so no trial gains under any of the six
// distance items.
TEST(Run, UniformPopulationAcceptsNothingAndStopsAfterRoundOne) {
  for (int distancePar = 0; distancePar < 6; ++distancePar) {
    auto model = std::make_unique<Model>();
    auto uniform = MakeWorld([](int, int) { return 0b0110u; });
    const auto outcome = RunOnce(*model, Quick(50, distancePar, 2), 8, uniform.get());
    const std::vector<std::string> expected{"0 : 0.0000", "1 : 0  0.0000", "Normal End of Job"};
    EXPECT_EQ(outcome.log, expected) << "item " << distancePar;
    // Both rules hold at once after round 1: nothing was accepted, with the time before the run
    // counting as quiet, and one strategy has all 2,500 agents.
    EXPECT_EQ(outcome.result.stopReasons, kStopNoChange | kStopUniform);
    for (int X = 1; X <= kGridSize; ++X) {
      for (int Y = 1; Y <= kGridSize; ++Y) ASSERT_EQ(model->World(X, Y).Strategy, (*uniform)(X, Y).Strategy);
    }
  }
}

// Horizontal stripes one row high: with "nb" and one trait every agent
// matches its two row neighbours and neither column neighbour, so a flip
// leaves its score at exactly 2. Ties must revert: nothing changes.
TEST(Run, TiesAreUndone) {
  auto model = std::make_unique<Model>();
  // With one trait in use, only the leading bit of the code tells strategies apart. The side of 50
  // is even, so the stripes still alternate where row 50 meets row 1, and each strategy holds half
  // the agents: entropy ln 2, or 0.6931.
  auto stripes = MakeWorld([](int, int Y) { return Y % 2 == 0 ? 0b1000u : 0u; });
  Settings s = Quick(50, kNb, 0);
  // A certain flip makes each agent try the tie; a lower probability would leave some of them
  // untested.
  s.pMutation = 1.0;
  const auto outcome = RunOnce(*model, s, 4, stripes.get());
  const std::vector<std::string> expected{"0 : 0.6931", "1 : 0  0.6931", "Normal End of Job"};
  EXPECT_EQ(outcome.log, expected);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      EXPECT_EQ(model->World(X, Y).Strategy, (*stripes)(X, Y).Strategy);
      EXPECT_EQ(model->World(X, Y).Score, 2.0);
    }
  }
}

// One dissenter among zeros: with every trait flipping, only its own flip
// raises a score, so round 1 accepts exactly one change and ends uniform.
TEST(Run, AStrictGainIsKeptAndAUniformPopulationEndsTheRound) {
  // The dissenter matches none of its four neighbours and gains 4 by flipping. A zero beside it
  // would drop from 3 matches to 1, and the other zeros from 4 to 0.
  auto model = std::make_unique<Model>();
  auto dissenter = MakeWorld([](int X, int Y) { return X == 25 && Y == 25 ? 0b1000u : 0u; });
  Settings s = Quick(50, kNb, 0);
  s.pMutation = 1.0;
  const auto outcome = RunOnce(*model, s, 4, dissenter.get());
  ASSERT_EQ(outcome.log.size(), 3u);
  EXPECT_EQ(outcome.log[1], "1 : 1  0.0000");
  // Strategy numbers start at 1, so the all-zero code is counted in Freq[1].
  EXPECT_EQ(model->Freq[1], 2500);
  EXPECT_EQ(model->World(25, 25).Score, 4.0);
  // The accepted change makes round 1 a round that was not quiet, so uniformity is the sole
  // reason.
  EXPECT_EQ(outcome.result.stopReasons, kStopUniform);
}

TEST(Run, NoFlipsMeansNoChangeAndTheRunEndsAfterRoundOne) {
  auto model = std::make_unique<Model>();
  Settings s = Quick(50, 5);
  s.pMutation = 0.0;
  const auto outcome = RunOnce(*model, s, 21);
  ASSERT_EQ(outcome.log.size(), 3u);
  // Dropping the four characters "0 : " leaves the starting entropy, which round 1 must repeat
  // because the population did not move.
  EXPECT_EQ(outcome.log[1], "1 : 0  " + outcome.log[0].substr(4));
  EXPECT_EQ(outcome.result.stopReasons, kStopNoChange);
}

// Over many runs, each run stops at the first round where a rule holds:
// the round limit, three quiet rounds (rounds before the first counting as
// quiet), or one strategy holding everyone.
class CensusRecorder final : public RunObserver {
 public:
  void RoundEnded(const RoundRecord& record) override {
    improved.push_back(record.Improved);
    int largest = 0;
    for (int s = 1; s <= kMaxStrategies; ++s) largest = std::max(largest, record.model.Freq[s]);
    // A largest count equal to the number of agents means that a single strategy is left.
    uniform.push_back(largest == kAgentCount);
  }
  std::vector<int> improved;
  std::vector<bool> uniform;
};

TEST(Run, StopsAtTheFirstRoundWhereAStopRuleHolds) {
  int quietEndings = 0;
  int uniformEndings = 0;
  for (std::uint64_t seed = 1; seed <= 28; ++seed) {
    // "nb" settles into quiet patterns; " 0" with one trait sides with the
    // global majority and turns uniform within a few rounds.
    Settings s = seed <= 24 ? Quick(40, kNb, static_cast<int>(seed % 2)) : Quick(40, 1, 0);
    s.pMutation = seed % 3 == 0 ? 0.1 : 0.5;
    s.initialDist = scenarios::kWindowInitialDists[static_cast<std::size_t>(static_cast<int>(seed % 4))];
    auto model = std::make_unique<Model>();
    CensusRecorder recorder;
    const auto outcome = RunOnce(*model, s, seed, nullptr, nullptr, &recorder);
    const auto& imp = recorder.improved;
    for (std::size_t r = 1; r <= imp.size(); ++r) {
      auto quiet = [&](std::size_t k) { return k > r || imp[r - k] == 0; };
      const bool stop =
          static_cast<int>(r) >= s.maxRounds || (quiet(1) && quiet(2) && quiet(3)) || recorder.uniform[r - 1];
      EXPECT_EQ(stop, r == imp.size()) << "seed " << seed << " round " << r;
    }
    EXPECT_EQ(outcome.log.size(), imp.size() + 2);
    for (int k = 1; k <= 3 && k <= static_cast<int>(imp.size()); ++k) {
      EXPECT_EQ(model->ImproveHistory[k], imp[imp.size() - static_cast<std::size_t>(k)]);
    }
    quietEndings += (outcome.result.stopReasons & kStopNoChange) != 0;
    uniformEndings += (outcome.result.stopReasons & kStopUniform) != 0;
  }
  // The sweep must exercise the rules it checks, not only the round limit.
  EXPECT_GT(quietEndings, 0);
  EXPECT_GT(uniformEndings, 0);
}

// Every observer hears the start with round 0 taken from the seeded
// population, each round's end, and the end with the result, in the order
// the observers were added.
class LifecycleRecorder final : public RunObserver {
 public:
  LifecycleRecorder(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  void RunStarted(const RunStart& start) override {
    calls_.push_back(name_ + " start");
    maxRounds = start.settings.maxRounds;
    pMutation = start.settings.pMutation;
    distance = start.settings.distancePar;
    startEntropy = start.round0.Entropy;
    startCensus = start.round0.model.Freq;
    int counted = 0;
    for (int X = 1; X <= kGridSize; ++X)
      for (int Y = 1; Y <= kGridSize; ++Y) counted += start.round0.model.StrategyNo(X, Y) == 1;
    agentsOfStrategy1 = counted;
  }
  void RoundEnded(const RoundRecord& record) override {
    calls_.push_back(name_ + " round " + std::to_string(record.Round));
  }
  void RunEnded(const RunResult& result) override {
    calls_.push_back(name_ + " end");
    ended = result;
  }

  std::int32_t maxRounds = 0;
  double pMutation = 0.0;
  DistancePar distance;
  double startEntropy = -1.0;
  decltype(Model::Freq) startCensus{};
  int agentsOfStrategy1 = -1;
  RunResult ended;

 private:
  std::vector<std::string>& calls_;
  std::string name_;
};

TEST(Run, TellsEveryObserverOfItsStartRoundsAndEnd) {
  Settings s = Quick(3, kNb);
  s.pMutation = 0.2;
  std::vector<std::string> calls;
  LifecycleRecorder first(calls, "a");
  LifecycleRecorder second(calls, "b");
  auto model = std::make_unique<Model>();
  quillmere::testing::StringLog log;
  LogWriter writer(log);
  quillmere::Run run(*model, s, 5);
  run.Observe(writer);
  run.Observe(first);
  run.Observe(second);
  const RunResult result = run.Execute();

  std::vector<std::string> expected{"a start", "b start"};
  for (int r = 1; r <= result.rounds; ++r) {
    expected.push_back("a round " + std::to_string(r));
    expected.push_back("b round " + std::to_string(r));
  }
  expected.insert(expected.end(), {"a end", "b end"});
  EXPECT_EQ(calls, expected);

  EXPECT_EQ(first.maxRounds, 3);
  EXPECT_EQ(first.pMutation, 0.2);
  EXPECT_EQ(first.distance, DistancePar::Nb());
  EXPECT_EQ(first.ended.rounds, result.rounds);
  EXPECT_EQ(first.ended.stopReasons, result.stopReasons);

  // Round 0 is the seeded population itself, as the first log line gives it.
  auto seeded = std::make_unique<Model>();
  FixedClock clock(5);
  DefaultValues(*seeded, s, clock);
  double entropy = 0.0;
  ComputeEntropy(*seeded, entropy);
  EXPECT_EQ(log.lines[0], StartLine(0, entropy, '.'));
  EXPECT_EQ(first.startEntropy, entropy);
  CountStrategies(*seeded);
  EXPECT_EQ(first.startCensus, seeded->Freq);
  EXPECT_EQ(first.agentsOfStrategy1, seeded->Freq[1]);
}

// Trials reach only the observers that want them, each after the display
// has drawn it, in visiting order; watching them changes nothing in the run.
class TrialRecorder final : public RunObserver {
 public:
  TrialRecorder(bool wants, const RecordingDisplay& display) : wants_(wants), display_(display) {}
  bool WantsTrials() const override { return wants_; }
  void TrialEnded(const TrialRecord& record) override {
    // The display's flag stays up from ShowIteration until DrawAgent, so finding it up here means
    // the trial was announced before it was drawn.
    if (display_.pendingIteration || display_.lastIteration != record.Iteration) faults.push_back("before its drawing");
    if (record.Iteration == 1) rounds.push_back(record.Round);
    // expected holds the last iteration heard, so the next must be one higher. It goes back to 0
    // after the last agent, and RoundEnded relies on that to notice a round cut short.
    if (record.Iteration != ++expected) faults.push_back("iteration " + std::to_string(record.Iteration));
    if (expected == kAgentCount) expected = 0;
  }
  void RoundEnded(const RoundRecord& record) override {
    if (wants_ && expected != 0) faults.push_back("round " + std::to_string(record.Round) + " ended early");
  }

  std::vector<std::int32_t> rounds;  // those whose first trial was heard
  std::vector<std::string> faults;

 private:
  bool wants_;
  const RecordingDisplay& display_;
  int expected = 0;
};

TEST(Run, TellsTrialsOnlyToObserversThatWantThem) {
  const Settings s = Quick(4, 4, 2);
  auto model = std::make_unique<Model>();
  const auto unwatched = RunOnce(*model, s, 9);

  RecordingDisplay display;
  quillmere::testing::StringLog log;
  LogWriter writer(log);
  TrialRecorder watching(true, display);
  TrialRecorder notWatching(false, display);
  quillmere::Run run(*model, s, 9);
  run.Observe(writer);
  run.Observe(display);
  run.Observe(notWatching);
  run.Observe(watching);
  const RunResult result = run.Execute();

  EXPECT_EQ(log.lines, unwatched.log);
  ASSERT_EQ(result.rounds, 4);
  EXPECT_EQ(watching.rounds, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(watching.faults, std::vector<std::string>{});
  EXPECT_EQ(notWatching.rounds, std::vector<std::int32_t>{});
}

// Reuses one model with the same seed, so anything the first run left behind in the population or
// the improvement history would make the second log differ.
TEST(Run, NextRunContinuesFromAFreshPopulationAndHistory) {
  auto model = std::make_unique<Model>();
  const auto first = RunOnce(*model, Quick(3), 1);
  const auto second = RunOnce(*model, Quick(3), 1);
  EXPECT_EQ(first.log, second.log);
}

}  // namespace
}  // namespace quillmere
