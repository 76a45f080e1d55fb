// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixtures.h"
#include "stats/census.h"
#include "stats/entropy.h"

namespace quillmere::testing {
namespace {

// What a run leaves: its log, its result and its exact final state.
struct Stepped {
  std::vector<std::string> log;
  RunResult result;
  RunCheckpoint end;
  RunCheckpoint changed{};  // where a change was made, its state right after it
};

// A run made by `step` called until it finishes.
Stepped StepToTheEnd(const Settings& s, std::uint64_t seed, const std::function<void(quillmere::Run&)>& step) {
  auto model = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run run(*model, s, seed);
  run.Observe(writer);
  run.Start();
  while (!run.Finished()) step(run);
  return {log.lines, run.Result(), run.Checkpoint()};
}

struct SettingsCase {
  const char* name;
  Settings settings;
  std::uint64_t seed;
};

std::vector<SettingsCase> SettingsCases() {
  Settings defaults;
  defaults.maxRounds = 12;
  Settings nb;  // "nb", one trait: a run that ends by its no-change rule
  nb.maxRounds = 500;
  nb.distancePar = scenarios::kWindowDistances[0];
  nb.dimSize = scenarios::kWindowDimSizes[0];
  nb.pMutation = 0.1;
  Settings small;  // a small torus, a short reach, three traits
  small.maxRounds = 9;
  small.side = 21;
  small.radius = 4;
  small.dimSize = 3;
  return {{"defaults", defaults, 3}, {"nb dimsize 1", nb, 5}, {"side 21 radius 4 dimsize 3", small, 8}};
}

// However the caller steps, the run makes the same draws: the log, result
// and final state of Execute, trial by trial, in chunks or round by round.
TEST(SteppingRun, EveryWayOfSteppingGivesTheRunOfExecute) {
  for (const SettingsCase& c : SettingsCases()) {
    SCOPED_TRACE(c.name);
    auto model = std::make_unique<Model>();
    const RunOutcome whole = RunOnce(*model, c.settings, c.seed);
    std::mt19937 chunks(17);
    const struct {
      const char* way;
      std::function<void(quillmere::Run&)> step;
    } ways[] = {
        {"rounds", [](quillmere::Run& run) { run.StepRound(); }},
        {"trials", [](quillmere::Run& run) { run.StepTrial(); }},
        {"seven trials, then the round",
         [](quillmere::Run& run) {
           for (int k = 0; k < 7 && !run.Finished(); ++k) run.StepTrial();
           run.StepRound();
         }},
        {"random chunks",
         [&chunks](quillmere::Run& run) {
           const int trials = static_cast<int>(chunks() % 900);
           for (int k = 0; k < trials && !run.Finished(); ++k) run.StepTrial();
         }},
    };
    for (const auto& way : ways) {
      const Stepped stepped = StepToTheEnd(c.settings, c.seed, way.step);
      EXPECT_EQ(stepped.log, whole.log) << way.way;
      EXPECT_EQ(stepped.result.rounds, whole.result.rounds) << way.way;
      EXPECT_EQ(stepped.result.stopReasons, whole.result.stopReasons) << way.way;
      EXPECT_EQ(stepped.result.finalEntropy, whole.result.finalEntropy) << way.way;
      EXPECT_EQ(stepped.end.codes, CaptureCheckpoint(*model, c.settings, c.seed, 0, 0.0).codes) << way.way;
    }
  }
}

TEST(SteppingRun, TrialsDoneAndRoundsFollowTheSteps) {
  Settings s;
  s.maxRounds = 3;
  auto model = std::make_unique<Model>();
  quillmere::Run run(*model, s, 4);
  EXPECT_FALSE(run.Started());
  run.Start();
  EXPECT_TRUE(run.BetweenRounds());
  EXPECT_EQ(run.CurrentRound(), 0);
  run.StepTrial();
  EXPECT_EQ(run.CurrentRound(), 1);
  EXPECT_EQ(run.TrialsDone(), 1);
  EXPECT_FALSE(run.BetweenRounds());
  for (int k = 1; k < kAgentCount - 1; ++k) run.StepTrial();
  EXPECT_EQ(run.TrialsDone(), kAgentCount - 1);
  run.StepTrial();  // the round's last trial ends the round
  EXPECT_TRUE(run.BetweenRounds());
  EXPECT_EQ(run.TrialsDone(), 0);
  EXPECT_EQ(run.CurrentRound(), 1);
  run.StepRound();
  run.StepRound();
  EXPECT_TRUE(run.Finished());
  EXPECT_EQ(run.Result().rounds, 3);
  run.StepRound();  // a finished run stays as it is
  run.StepTrial();
  EXPECT_EQ(run.CurrentRound(), 3);
}

// The run's first rounds to `round` with its settings, then its state there
// with `edit` applied, played on: what a change between rounds must equal.
Stepped ContinuedWith(const Settings& s, std::uint64_t seed, std::int32_t round,
                      const std::function<void(RunCheckpoint&)>& edit) {
  auto model = std::make_unique<Model>();
  quillmere::Run first(*model, s, seed);
  first.Start();
  while (first.CurrentRound() < round) first.StepRound();
  RunCheckpoint there = first.Checkpoint();
  there.settings.maxRounds = s.maxRounds;
  edit(there);
  auto again = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run rest(*again, there.settings, 0);
  rest.Observe(writer);
  rest.ContinueFrom(there);
  const RunResult result = rest.Execute();
  return {log.lines, result, rest.Checkpoint(), there};
}

// A run whose `change` is made after `round`, from the round after it on.
Stepped ChangedAfter(const Settings& s, std::uint64_t seed, std::int32_t round,
                     const std::function<void(quillmere::Run&)>& change) {
  auto model = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run run(*model, s, seed);
  run.Observe(writer);
  run.Start();
  while (run.CurrentRound() < round) run.StepRound();
  change(run);
  const RunCheckpoint changed = run.Checkpoint();
  while (!run.Finished()) run.StepRound();
  return {{log.lines.begin() + round + 1, log.lines.end()}, run.Result(), run.Checkpoint(), changed};
}

// A change between rounds is part of the run's state: the run goes on as one
// continued from its checkpoint with that setting, and its checkpoint says so.
TEST(SteppingRun, ASettingChangedBetweenRoundsIsTheRunsStateFromThen) {
  Settings s;
  s.maxRounds = 14;
  constexpr std::int32_t round = 5;
  const Stepped changedP =
      ChangedAfter(s, 9, round, [](quillmere::Run& run) { run.ChangeSetting("pmutation", "0.1"); });
  const Stepped editedP = ContinuedWith(s, 9, round, [](RunCheckpoint& c) {
    c.settings.pMutation = 0.1;
    c.changes = {{round, "pmutation", "0.1"}};  // a checkpoint carries the run's changes
  });
  EXPECT_EQ(changedP.changed, editedP.changed);
  EXPECT_EQ(changedP.log, editedP.log);
  EXPECT_EQ(changedP.end, editedP.end);
  EXPECT_EQ(changedP.end.settings.pMutation, 0.1);

  const Stepped changedD = ChangedAfter(s, 9, round, [](quillmere::Run& run) { run.ChangeSetting("distance", "1"); });
  const Stepped editedD = ContinuedWith(s, 9, round, [](RunCheckpoint& c) {
    SetDistance(c.settings, DistancePar::Exponent(1));
    c.changes = {{round, "distance", "1"}};
  });
  EXPECT_EQ(changedD.changed, editedD.changed);
  EXPECT_EQ(changedD.log, editedD.log);
  EXPECT_EQ(changedD.end, editedD.end);
  EXPECT_EQ(DistanceOf(changedD.end.settings), DistancePar::Exponent(1));

  // The change reaches the rounds after it: the run differs from the unchanged one.
  const Stepped unchanged = ChangedAfter(s, 9, round, [](quillmere::Run&) {});
  EXPECT_NE(changedP.log, unchanged.log);
  EXPECT_NE(changedD.log, unchanged.log);
}

// A change scheduled before the run is the change made after its round, and a
// checkpoint before it carries it on: the run going on from there makes it too.
TEST(SteppingRun, AScheduledChangeIsTheChangeMadeAfterItsRoundAndCheckpointsCarryIt) {
  Settings s;
  s.maxRounds = 16;
  const Stepped madeAfter = ChangedAfter(s, 4, 8, [](quillmere::Run& run) { run.ChangeSetting("pmutation", "0.05"); });

  auto model = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run scheduled(*model, s, 4);
  scheduled.Observe(writer);
  scheduled.ScheduleChange(8, "pmutation", "0.05");
  scheduled.Start();
  while (scheduled.CurrentRound() < 3) scheduled.StepRound();
  const RunCheckpoint atThree = scheduled.Checkpoint();
  while (!scheduled.Finished()) scheduled.StepRound();
  EXPECT_EQ(std::vector<std::string>(log.lines.begin() + 9, log.lines.end()), madeAfter.log);
  EXPECT_EQ(scheduled.Checkpoint(), madeAfter.end);

  ASSERT_EQ(atThree.changes, (std::vector<ScheduledChange>{{8, "pmutation", "0.05"}}));
  EXPECT_EQ(atThree.settings.pMutation, 0.5);  // not made yet
  auto again = std::make_unique<Model>();
  quillmere::Run rest(*again, atThree.settings, 0);
  rest.ContinueFrom(atThree);
  rest.Execute();
  EXPECT_EQ(rest.Checkpoint(), madeAfter.end);
}

TEST(SteppingRun, AChangeOfASettingThatCannotChangeOrOfNoValueIsRefusedInOneLine) {
  Settings s;
  s.maxRounds = 3;
  auto model = std::make_unique<Model>();
  quillmere::Run run(*model, s, 1);
  const struct {
    const char* setting;
    const char* value;
    const char* says;
  } refusals[] = {
      {"dimsize", "3", "dimsize cannot change between rounds (pmutation, distance can)"},
      {"colour", "3", "'colour' is not a setting"},
      {"pmutation", "2", "pmutation: '2' is not a probability from 0 to 1"},
  };
  for (const auto& c : refusals) {
    try {
      run.ScheduleChange(1, c.setting, c.value);
      ADD_FAILURE() << c.setting << " taken";
    } catch (const std::invalid_argument& refused) {
      EXPECT_STREQ(refused.what(), c.says);
    }
  }
  run.StepRound();
  run.StepRound();
  EXPECT_THROW(run.ScheduleChange(1, "pmutation", "0.1"), std::logic_error);  // a round gone by
  EXPECT_NO_THROW(run.ScheduleChange(2, "pmutation", "0.1"));                 // made at once, before round 3
  EXPECT_EQ(run.CurrentSettings().pMutation, 0.1);
  EXPECT_TRUE(run.Changes().size() == 1 && run.Changes()[0].afterRound == 2);
}

// A population replaced between rounds: the run goes on from it as from a
// checkpoint holding it, its census retaken.
TEST(SteppingRun, APopulationReplacedBetweenRoundsIsPlayedOnFromItsCensus) {
  Settings s;
  s.maxRounds = 10;
  const std::int32_t round = 4;
  auto replacement = MakeWorld([](int X, int Y) { return (X / 10 + Y / 7) % 2 == 0 ? 0b1000u : 0b0100u; });
  const Stepped replaced = ChangedAfter(s, 2, round, [&](quillmere::Run& run) { run.ReplaceWorld(*replacement); });
  const Stepped edited = ContinuedWith(s, 2, round, [&](RunCheckpoint& c) {
    Model counted;
    counted.World = *replacement;
    counted.DimSize = 2;
    counted.StrategyCount = 4;
    CountStrategies(counted);
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int X = 1; X <= kGridSize; ++X) {
        c.codes[static_cast<std::size_t>(AgentAtCell(X, Y, kGridSize))] =
            static_cast<std::uint16_t>(counted.StrategyNo(X, Y) - 1);
      }
    }
    for (int k = 1; k <= 4; ++k) c.freq[static_cast<std::size_t>(k - 1)] = counted.Freq[k];
    ComputeEntropy(counted, c.entropy);
  });
  EXPECT_EQ(replaced.changed, edited.changed);
  EXPECT_EQ(replaced.log, edited.log);
  EXPECT_EQ(replaced.end, edited.end);
}

TEST(SteppingRun, ChangesAreRefusedWithinARoundAndOutsideTheRun) {
  Settings s;
  s.maxRounds = 2;
  auto model = std::make_unique<Model>();
  quillmere::Run run(*model, s, 1);
  EXPECT_THROW(run.ChangeSetting("pmutation", "0.2"), std::logic_error);  // not started
  run.Start();
  run.StepTrial();
  EXPECT_THROW(run.ChangeSetting("pmutation", "0.2"), std::logic_error);
  EXPECT_THROW(run.ChangeSetting("distance", "nb"), std::logic_error);
  EXPECT_THROW(run.ReplaceWorld(model->World), std::logic_error);
  run.StepRound();
  EXPECT_NO_THROW(run.ChangeSetting("pmutation", "0.2"));
  EXPECT_THROW(run.ReplaceWorld(TWorld(20)), std::invalid_argument);
  run.StepRound();
  ASSERT_TRUE(run.Finished());
  EXPECT_THROW(run.ChangeSetting("pmutation", "0.2"), std::logic_error);
}

// Observers hear of each change with the settings as they now stand.
TEST(SteppingRun, ObserversHearOfChangesBetweenRounds) {
  struct Heard final : RunObserver {
    void SettingChanged(const SettingChange& change) override {
      changes.push_back(std::to_string(change.afterRound) + " " + change.setting + " " +
                        std::to_string(change.settings.pMutation));
    }
    void WorldReplaced(const RoundRecord& record) override {
      changes.push_back(std::to_string(record.Round) + " world " + std::to_string(record.model.Freq[1]));
    }
    std::vector<std::string> changes;
  } heard;
  Settings s;
  s.maxRounds = 5;
  auto model = std::make_unique<Model>();
  quillmere::Run run(*model, s, 1);
  run.Observe(heard);
  run.StepRound();
  run.ChangeSetting("pmutation", "0.25");
  run.StepRound();
  run.ChangeSetting("distance", "nb");
  run.ReplaceWorld(*MakeWorld([](int, int) { return 0u; }));
  EXPECT_EQ(heard.changes, (std::vector<std::string>{"1 pmutation 0.250000", "2 distance 0.250000", "2 world 2500"}));
}

// A stop asked for before the first trial (or while the kernel forms its
// sums) ends the run before any trial, its sums left unformed.
TEST(SteppingRun, AStopAskedForBeforeTheFirstTrialEndsTheRunBeforeIt) {
  Settings s;
  s.side = 300;
  std::atomic<bool> stop{true};
  struct Trials final : RunObserver {
    bool WantsTrials() const override { return true; }
    void TrialEnded(const TrialRecord& /*record*/) override { ++made; }
    int made = 0;
  } trials;
  auto model = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run run(*model, s, 3);
  run.Observe(writer);
  run.Observe(trials);
  run.StopWhen(stop);
  run.Start();
  run.StepRound();
  ASSERT_TRUE(run.Finished());
  EXPECT_EQ(run.Result().stopReasons, kStopInterrupted);
  EXPECT_EQ(run.Result().rounds, 0);
  EXPECT_EQ(trials.made, 0);
  EXPECT_EQ(log.lines.size(), 1u);  // line 0 alone
}

}  // namespace
}  // namespace quillmere::testing
