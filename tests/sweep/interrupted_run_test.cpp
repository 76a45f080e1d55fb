// SPDX-License-Identifier: MIT
// Stopping a run: `run` stopped by SIGINT or SIGTERM keeps its table and log
// up to its last whole round and exits as shells expect; a sweep's run that
// is stopped leaves no runs row, so it never counts as finished.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "experiments/sweep/sweep_run.h"
#include "stats/run_log.h"
#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

struct SignalCase {
  int signal;
  int exitCode;
};

class InterruptedRun : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedRun, KeepsTheWholeRoundsOfTableAndLogAndExitsAsShellsExpect) {
  const ScratchDir scratch;
  const std::string table = scratch / "rounds.csv";
  const std::string log = scratch / "log.txt";
  const std::string world = scratch / "world.txt";
  // Rounds of 250,000 agents, far more of them than the test waits for.
  ChildProcess run(QUILLMERE_CLI_PATH,
                   {"run", "--seed", "5", "--size", "500", "--radius", "12", "--rounds", "100000", "--csv", table,
                    "--dump-world", world, "--progress", "never"},
                   {.stdoutPath = log, .stderrPath = scratch / "stderr.txt"});
  // The table grows under its working name, which it leaves once complete.
  ASSERT_TRUE(WaitFor(run, [&] { return Lines(ReadText(table + ".tmp")).size() >= 3; })) << run.Stderr();
  run.Signal(GetParam().signal);
  EXPECT_EQ(run.ExitCode(), GetParam().exitCode) << run.Stderr();

  const std::string tableText = ReadText(table);
  const std::vector<std::string> rows = Lines(tableText);
  const std::vector<std::string> logLines = Lines(ReadText(log));
  ASSERT_EQ(tableText.back(), '\n');
  ASSERT_GE(rows.size(), 3u);
  // The log has the start line and a line per whole round, as the table has a row each.
  EXPECT_EQ(logLines.size(), rows.size() - 1);
  EXPECT_NE(logLines.back(), kClosingLine);
  EXPECT_EQ(Fields(rows.back())[0], std::to_string(rows.size() - 2));
  EXPECT_FALSE(std::filesystem::exists(world)) << "an interrupted run has no final population";
  EXPECT_FALSE(std::filesystem::exists(table + ".tmp"));
  EXPECT_EQ(run.Stderr(), "quillmere-cli: interrupted after round " + std::to_string(rows.size() - 2) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun, ::testing::Values(SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.signal == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// With --checkpoint the state of the last whole round is kept, and the run
// goes on from it as if it had never been stopped.
TEST(InterruptedRunWithACheckpoint, GoesOnAsTheRunMadeWhole) {
  const ScratchDir scratch;
  const std::string table = scratch / "part1.csv";
  const std::string checkpoint = scratch / "run.cp";
  const std::vector<std::string> settings{"run",      "--seed", "5",          "--size", "200",
                                          "--radius", "6",      "--progress", "never"};
  ChildProcess run(QUILLMERE_CLI_PATH,
                   With(settings, {"--rounds", "100000", "--csv", table, "--checkpoint", checkpoint}),
                   {.stdoutPath = scratch / "log.txt", .stderrPath = scratch / "stderr.txt"});
  ASSERT_TRUE(WaitFor(run, [&] { return Lines(ReadText(table + ".tmp")).size() >= 3; })) << run.Stderr();
  run.Signal(SIGINT);
  ASSERT_EQ(run.ExitCode(), 130) << run.Stderr();
  const std::size_t rounds = Lines(ReadText(table)).size() - 2;
  EXPECT_EQ(run.Stderr(), "quillmere-cli: interrupted after round " + std::to_string(rounds) +
                              "; go on with: quillmere-cli run --from " + checkpoint + "\n");

  const std::string limit = std::to_string(rounds + 2);
  const Invocation rest = Invoke({"run", "--from", checkpoint, "--rounds", limit, "--csv", scratch / "part2.csv"});
  ASSERT_EQ(rest.exitCode, kExitOk) << rest.err;
  ASSERT_EQ(Invoke(With(settings, {"--rounds", limit, "--csv", scratch / "whole.csv"})).exitCode, kExitOk);
  const std::string second = ReadText(scratch / "part2.csv");
  EXPECT_EQ(ReadText(table) + second.substr(second.find('\n') + 1), ReadText(scratch / "whole.csv"));
}

// The largest torus at its largest radius forms its sums for about a minute
// before its first trial: a signal meanwhile ends the run at once (a
// cluster's grace period is some 30 seconds), not after the sums.
TEST(InterruptedRunBeforeItsFirstTrial, EndsWithoutWaitingForTheSums) {
  const ScratchDir scratch;
  ChildProcess run(QUILLMERE_CLI_PATH,
                   {"run", "--seed", "5", "--size", "2000", "--radius", "max", "--rounds", "5", "--progress", "never"},
                   {.stdoutPath = scratch / "log.txt", .stderrPath = scratch / "stderr.txt"});
  // Forming the sums takes a few hundred megabytes at once.
  ASSERT_TRUE(WaitFor(run, [&] { return run.PeakKiB() > 200 * 1024; })) << run.Stderr();
  run.Signal(SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!run.HasEnded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!run.HasEnded()) run.Signal(SIGKILL);
  ASSERT_EQ(run.ExitCode(), 143) << "still forming its sums 20 s after the signal";
  EXPECT_EQ(run.Stderr(), "quillmere-cli: interrupted after round 0\n");
}

// Stopped within round 1, a run has no whole round to keep: an earlier
// run's checkpoint under its name is removed, never offered as this run's.
TEST(InterruptedRunWithACheckpoint, WithinRoundOneLeavesNoOtherRunsCheckpoint) {
  const ScratchDir scratch;
  const std::string checkpoint = scratch / "zero.cp";
  ASSERT_EQ(Invoke({"run", "--seed", "99", "--rounds", "2", "--quiet", "--checkpoint", checkpoint}).exitCode, kExitOk);
  // Round 1 of 250,000 agents scored to the largest radius takes seconds.
  ChildProcess run(QUILLMERE_CLI_PATH,
                   {"run", "--seed", "5", "--size", "500", "--radius", "max", "--rounds", "5", "--checkpoint",
                    checkpoint, "--progress", "never"},
                   {.stdoutPath = scratch / "log.txt", .stderrPath = scratch / "stderr.txt"});
  ASSERT_TRUE(WaitFor(run, [&] { return !ReadText(scratch / "log.txt").empty(); })) << run.Stderr();
  run.Signal(SIGINT);
  ASSERT_EQ(run.ExitCode(), 130) << run.Stderr();
  EXPECT_EQ(Lines(ReadText(scratch / "log.txt")).size(), 1u) << "the signal came after round 1";
  EXPECT_EQ(run.Stderr(),
            "quillmere-cli: interrupted after round 0; no checkpoint was written (the first is that of round 1)\n");
  EXPECT_FALSE(std::filesystem::exists(checkpoint));
  EXPECT_EQ(Invoke({"run", "--from", checkpoint}).exitCode, kExitUsage);
}

// The measures of every round are streamed as the table of rounds is: a run
// killed outright leaves them in the working files, those of a run made to
// that round.
TEST(KilledRun, LeavesEveryRoundsMeasuresSoFarInTheirWorkingFiles) {
  const ScratchDir scratch;
  const std::vector<std::string> run{
      "run", "--seed", "5", "--size", "500", "--radius", "12", "--quiet", "--measure-every-round"};
  const std::vector<std::string> measures{"--correlation", scratch / "c.csv", "--region-sizes", scratch / "r.csv"};
  ChildProcess killed(QUILLMERE_CLI_PATH, With(With(run, measures), {"--rounds", "100000", "--csv", scratch / "t.csv"}),
                      {.stderrPath = scratch / "stderr.txt"});
  // Round 3's row of the table comes after round 2's measures.
  ASSERT_TRUE(WaitFor(killed, [&] { return Lines(ReadText(scratch / "t.csv.tmp")).size() >= 5; })) << killed.Stderr();
  killed.Signal(SIGKILL);
  killed.Wait();
  const std::string correlation = ReadText(scratch / "c.csv.tmp");
  const std::string sizes = ReadText(scratch / "r.csv.tmp");
  EXPECT_FALSE(std::filesystem::exists(scratch / "c.csv"));
  ASSERT_NE(correlation.find('\n'), std::string::npos) << "no rows kept";
  const std::string round = Fields(Lines(correlation.substr(0, correlation.rfind('\n'))).back())[0];
  ASSERT_GE(std::stoi(round), 2);
  ASSERT_EQ(Invoke(With(With(run, {"--rounds", round}),
                        {"--correlation", scratch / "whole-c.csv", "--region-sizes", scratch / "whole-r.csv"}))
                .exitCode,
            kExitOk);
  // Whole rounds but the last, which the kill may have cut.
  const std::string before = "\n" + std::to_string(std::stoi(round)) + ",";
  const std::string wholeCorrelation = ReadText(scratch / "whole-c.csv");
  const std::string wholeSizes = ReadText(scratch / "whole-r.csv");
  const std::size_t correlationEnd = wholeCorrelation.find(before) + 1;
  const std::size_t sizesEnd = wholeSizes.find(before) + 1;
  EXPECT_EQ(correlation.substr(0, correlationEnd), wholeCorrelation.substr(0, correlationEnd));
  EXPECT_EQ(sizes.substr(0, sizesEnd), wholeSizes.substr(0, sizesEnd));
}

class InterruptedSweep : public ::testing::TestWithParam<SignalCase> {};

// A sweep stopped by SIGINT or SIGTERM ends its status line and says how
// many runs it keeps and the command that goes on.
TEST_P(InterruptedSweep, SaysWhatItKeepsAndHowToResume) {
  const ScratchDir scratch;
  const std::string runs = scratch / "out/runs.csv";
  ChildProcess sweep(QUILLMERE_CLI_PATH,
                     {"sweep", "--seed", "4", "--replicates", "100000", "--rounds", "20", "--threads", "2",
                      "--progress", "always", "--out", scratch / "out"},
                     {.stderrPath = scratch / "stderr.txt"});
  ASSERT_TRUE(WaitFor(sweep, [&] { return Lines(ReadText(runs)).size() >= 3; })) << sweep.Stderr();
  sweep.Signal(GetParam().signal);
  EXPECT_EQ(sweep.ExitCode(), GetParam().exitCode) << sweep.Stderr();
  const std::size_t kept = Lines(ReadText(runs)).size() - 1;
  const std::vector<std::string> said = Lines(sweep.Stderr());
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "quillmere-cli: interrupted: " + std::to_string(kept) +
                             " of 100000 runs finished and kept; resume with: quillmere-cli sweep --resume --out " +
                             scratch / "out");
  EXPECT_EQ(ReadText(scratch / "stderr.txt").back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSweep,
                         ::testing::Values(SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.signal == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST(InterruptedSweepRun, HasNoRunsRowSoAResumeMakesItAgain) {
  const std::atomic<bool> stop{true};
  SweepRunInputs inputs;
  inputs.stop = &stop;
  PlannedRun planned;
  planned.seed = 3;
  const FinishedRun stopped = ExecuteSweepRun(planned, inputs);
  EXPECT_TRUE(stopped.interrupted);
  EXPECT_TRUE(stopped.runsRow.empty());

  inputs.stop = nullptr;
  const FinishedRun finished = ExecuteSweepRun(planned, inputs);
  EXPECT_FALSE(finished.interrupted);
  EXPECT_FALSE(finished.runsRow.empty());
  // Its round 0 was the same before it stopped.
  EXPECT_EQ(Lines(finished.roundsRows).front(), Lines(stopped.roundsRows).front());
}

}  // namespace
}  // namespace quillmere::cli
