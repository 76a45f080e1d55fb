// SPDX-License-Identifier: MIT
// A run asked to stop ends between two trials, after its last whole round:
// its outcome is that round's, its log has no closing line, and a run never
// asked to stop is the same run, bit for bit, as one without the flag.

#include <gtest/gtest.h>

#include <atomic>

#include "engine_fixtures.h"

namespace quillmere::testing {
namespace {

// Sets the flag as trial `iteration` of round `round` ends.
class StopAt final : public RunObserver {
 public:
  StopAt(std::atomic<bool>& stop, std::int32_t round, std::int32_t iteration)
      : stop_(stop), round_(round), iteration_(iteration) {}
  bool WantsTrials() const override { return true; }
  void TrialEnded(const TrialRecord& record) override {
    if (record.Round == round_ && record.Iteration == iteration_) stop_.store(true);
  }
  void RoundEnded(const RoundRecord& record) override { lastRound = record.Round; }
  void RunEnded(const RunResult& result) override { ended = result; }
  std::int32_t lastRound = 0;
  RunResult ended;

 private:
  std::atomic<bool>& stop_;
  std::int32_t round_;
  std::int32_t iteration_;
};

struct StopCase {
  std::int32_t round;
  std::int32_t iteration;
};

class RunStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RunStop, EndsAfterTheLastWholeRoundWithoutTheClosingLine) {
  const StopCase c = GetParam();
  Settings settings;
  settings.maxRounds = 50;
  settings.pMutation = 0.5;
  std::atomic<bool> stop{false};
  StopAt observer(stop, c.round, c.iteration);
  auto model = std::make_unique<Model>();
  StringLog log;
  LogWriter writer(log);
  quillmere::Run run(*model, settings, 7);
  run.Observe(writer);
  run.Observe(observer);
  run.StopWhen(stop);
  const RunResult result = run.Execute();

  EXPECT_EQ(result.stopReasons, kStopInterrupted);
  EXPECT_EQ(result.rounds, c.round - 1);
  EXPECT_EQ(observer.lastRound, c.round - 1);
  EXPECT_EQ(observer.ended.stopReasons, kStopInterrupted);
  // The start line and one line per whole round; the last one's entropy is the result's.
  ASSERT_EQ(log.lines.size(), static_cast<std::size_t>(c.round));
  EXPECT_NE(log.lines.back(), kClosingLine);
  const auto reference = RunOnce(*std::make_unique<Model>(), settings, 7);
  EXPECT_EQ(log.lines.back(), reference.log[static_cast<std::size_t>(c.round - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Trials, RunStop,
                         ::testing::Values(StopCase{1, 1}, StopCase{1, kAgentCount}, StopCase{3, 1250},
                                           StopCase{4, kAgentCount - 1}));

// The benchmarks' scenarios, so the runs they time are the runs checked here.
TEST(RunStopFlag, ANeverSetFlagChangesNothing) {
  for (const scenarios::Scenario& scenario : scenarios::kScenarios) {
    Settings settings = scenario.settings;
    settings.maxRounds = 10;
    const auto plain = RunOnce(*std::make_unique<Model>(), settings, scenarios::kSeed);
    std::atomic<bool> stop{false};
    auto model = std::make_unique<Model>();
    StringLog log;
    LogWriter writer(log);
    quillmere::Run run(*model, settings, scenarios::kSeed);
    run.Observe(writer);
    run.StopWhen(stop);
    const RunResult result = run.Execute();
    EXPECT_EQ(log.lines, plain.log) << scenario.name;
    EXPECT_EQ(result.rounds, plain.result.rounds) << scenario.name;
    EXPECT_EQ(result.stopReasons, plain.result.stopReasons) << scenario.name;
  }
}

}  // namespace
}  // namespace quillmere::testing
