// SPDX-License-Identifier: MIT
// Sweeps of long runs: a run stopped with its checkpoint kept goes on from it
// when made again, and its rows are those of the run made whole; kept files
// that do not fit together or do not belong to the run are passed over and
// the run is made from its start, with the same rows.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "experiments/sweep/sweep_folder.h"
#include "experiments/sweep/sweep_run.h"
#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

PlannedRun LongRun(int radius) {
  PlannedRun planned;
  planned.index = 3;
  planned.seed = 11;
  planned.settings.side = 120;
  planned.settings.radius = radius;
  planned.settings.maxRounds = 1000;
  return planned;
}

struct Made {
  FinishedRun finished;
  std::uint64_t roundsMade = 0;  // by this call, not read from a checkpoint
};

// Makes `planned`, stopping it once `stopAfter` rounds have ended (0: never).
Made Make(const PlannedRun& planned, const std::string& checkpointDir, int every, std::uint64_t stopAfter = 0) {
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> rounds{0};
  std::atomic<std::uint64_t> agentRounds{0};
  SweepRunInputs inputs;
  inputs.checkpointDir = checkpointDir;
  inputs.checkpointEvery = every;
  inputs.stop = &stop;
  inputs.roundsDone = &rounds;
  inputs.agentRoundsDone = &agentRounds;
  Made made;
  {
    std::jthread watcher([&](const std::stop_token& token) {
      while (stopAfter != 0 && !token.stop_requested() && rounds.load() < stopAfter) std::this_thread::yield();
      if (stopAfter != 0) stop = true;
    });
    made.finished = ExecuteSweepRun(planned, inputs);
  }
  made.roundsMade = rounds.load();
  return made;
}

// The round of the kept rows, from their first line.
int KeptRound(const std::string& rowsPath) { return std::stoi(Lines(ReadText(rowsPath)).front().substr(6)); }

struct StopCase {
  const char* name;
  int radius;  // 0: the largest
  int every;   // 0: only when stopped
  std::uint64_t stopAfter;
};

class StoppedSweepRun : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedSweepRun, GoesOnFromItsCheckpointToTheRowsOfTheWholeRun) {
  const StopCase& c = GetParam();
  const ScratchDir scratch;
  const PlannedRun planned = LongRun(c.radius);
  const Made whole = Make(planned, "", 0);
  ASSERT_GT(whole.roundsMade, c.stopAfter + 5) << "the run must outlast the stop";

  const std::string dir = scratch / "checkpoints";
  fs::create_directories(dir);
  const Made stopped = Make(planned, dir, c.every, c.stopAfter);
  ASSERT_TRUE(stopped.finished.interrupted);
  const int kept = KeptRound(CheckpointRowsPath(dir, planned.index));
  EXPECT_EQ(static_cast<std::uint64_t>(kept), stopped.roundsMade) << "the last whole round is kept";

  const Made resumed = Make(planned, dir, c.every);
  EXPECT_EQ(resumed.roundsMade, whole.roundsMade - static_cast<std::uint64_t>(kept));
  EXPECT_EQ(resumed.finished.roundsRows, whole.finished.roundsRows);
  EXPECT_EQ(resumed.finished.runsRow, whole.finished.runsRow);
  EXPECT_TRUE(fs::is_empty(dir)) << "a finished run's checkpoint is removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedSweepRun,
                         ::testing::Values(StopCase{"EveryRoundRadius6", 6, 1, 4},
                                           StopCase{"EveryFifthRoundLargestRadius", 0, 5, 12},
                                           StopCase{"OnlyWhenStopped", 6, 0, 20}),
                         [](const ::testing::TestParamInfo<StopCase>& param) { return param.param.name; });

// What happened to the kept pair before the run was made again.
struct KeptFilesCase {
  const char* name;
  void (*spoil)(const std::string& checkpoint, const std::string& rows);
};

class SpoiltCheckpoint : public ::testing::TestWithParam<KeptFilesCase> {};

TEST_P(SpoiltCheckpoint, IsPassedOverAndTheRunMadeFromItsStart) {
  const ScratchDir scratch;
  const PlannedRun planned = LongRun(6);
  const Made whole = Make(planned, "", 0);
  const std::string dir = scratch / "checkpoints";
  fs::create_directories(dir);
  ASSERT_TRUE(Make(planned, dir, 1, 6).finished.interrupted);
  GetParam().spoil(CheckpointPath(dir, planned.index), CheckpointRowsPath(dir, planned.index));

  const Made remade = Make(planned, dir, 1);
  EXPECT_EQ(remade.roundsMade, whole.roundsMade);
  EXPECT_EQ(remade.finished.roundsRows, whole.finished.roundsRows);
  EXPECT_EQ(remade.finished.runsRow, whole.finished.runsRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiltCheckpoint,
    ::testing::Values(
        KeptFilesCase{"RowsAheadOfTheCheckpoint",  // a kill between the two writes
                      [](const std::string&, const std::string& rows) {
                        const std::string text = ReadText(rows);
                        WriteText(rows, "round=" + std::to_string(KeptRound(rows) + 1) + text.substr(text.find('\n')));
                      }},
        KeptFilesCase{"RowsMissing", [](const std::string&, const std::string& rows) { fs::remove(rows); }},
        // Damage the rows file's own checksum catches: its round line intact.
        KeptFilesCase{"RowsCutShort",
                      [](const std::string&, const std::string& rows) {
                        const std::string text = ReadText(rows);
                        WriteText(rows, text.substr(0, text.size() - 50));
                      }},
        KeptFilesCase{"RowsWithADigitChanged",
                      [](const std::string&, const std::string& rows) {
                        std::string text = ReadText(rows);
                        const std::size_t digit = text.find_first_of("123456789", text.size() / 2);
                        text[digit] = text[digit] == '9' ? '8' : static_cast<char>(text[digit] + 1);
                        WriteText(rows, text);
                      }},
        KeptFilesCase{"CheckpointDamaged",
                      [](const std::string& checkpoint, const std::string&) {
                        std::string bytes = ReadText(checkpoint);
                        bytes[bytes.size() / 2] ^= 0x10;
                        WriteText(checkpoint, bytes);
                      }},
        KeptFilesCase{
            "AnotherRunsPair",
            [](const std::string& checkpoint, const std::string& rows) {
              const ScratchDir other;
              PlannedRun stranger = LongRun(6);
              stranger.seed = 12;
              ASSERT_TRUE(Make(stranger, other.Path().string(), 1, 3).finished.interrupted);
              fs::copy_file(CheckpointPath(other.Path().string(), 3), checkpoint, fs::copy_options::overwrite_existing);
              fs::copy_file(CheckpointRowsPath(other.Path().string(), 3), rows, fs::copy_options::overwrite_existing);
            }}),
    [](const ::testing::TestParamInfo<KeptFilesCase>& param) { return param.param.name; });

// A sweep killed outright keeps the checkpoints of its last N-th rounds; the
// resume goes on from them to the tables of a sweep never stopped, and
// leaves no checkpoint behind.
TEST(KilledSweepWithCheckpoints, ResumesToTheTablesOfAnUnstoppedSweep) {
  const ScratchDir scratch;
  const std::vector<std::string> sweep{"sweep",  "--size",    "200",      "--radius",   "6",
                                       "--seed", "9",         "--rounds", "1000",       "--replicates",
                                       "4",      "--threads", "2",        "--progress", "never"};
  ASSERT_EQ(Invoke(With(sweep, {"--out", scratch / "whole"})).exitCode, kExitOk);

  const std::string out = scratch / "killed";
  ChildProcess killed(QUILLMERE_CLI_PATH, With(sweep, {"--out", out, "--checkpoint-every", "3"}),
                      {.stderrPath = scratch / "stderr.txt"});
  ASSERT_TRUE(WaitFor(killed, [&] {
    return fs::exists(CheckpointPath(out + "/checkpoints", 0)) || fs::exists(CheckpointPath(out + "/checkpoints", 1));
  })) << killed.Stderr();
  killed.Signal(SIGKILL);
  killed.ExitCode();

  const Invocation resumed = Invoke({"sweep", "--resume", "--out", out, "--progress", "never"});
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(ReadText(out + "/runs.csv"), ReadText(scratch / "whole/runs.csv"));
  EXPECT_EQ(ReadText(out + "/rounds.csv"), ReadText(scratch / "whole/rounds.csv"));
  EXPECT_FALSE(fs::exists(out + "/checkpoints"));
}

// A kept rows file is read no further than the rows of its checkpoint's
// rounds can reach: an endless one is passed over in bounded memory, and its
// run made from its start.
TEST(SweepCheckpoints, AResumeReadsAKeptRunsRowsNoFurtherThanTheyCanReach) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no memory limit can be set";
  const ScratchDir scratch;
  const std::vector<std::string> sweep{"sweep",    "--size", "120",          "--radius", "6",          "--seed", "11",
                                       "--rounds", "1000",   "--replicates", "1",        "--progress", "never"};
  ASSERT_EQ(Invoke(With(sweep, {"--out", scratch / "whole"})).exitCode, kExitOk);
  fs::copy(scratch / "whole", scratch / "out");
  for (const char* table : {"runs.csv", "rounds.csv"}) {
    WriteText(scratch / ("out/" + std::string(table)),
              Lines(ReadText(scratch / ("whole/" + std::string(table))))[0] + "\n");
  }
  PlanRecord record;
  std::string text;
  std::string complaint;
  ASSERT_EQ(ReadPlanFile(scratch.Path() / "out", record, text, complaint), PlanFile::kRead) << complaint;
  const std::string dir = scratch / "out/checkpoints";
  fs::create_directories(dir);
  ASSERT_TRUE(Make(record.Plan().At(0), dir, 1, 5).finished.interrupted);
  fs::remove(CheckpointRowsPath(dir, 0));
  fs::create_symlink("/dev/zero", CheckpointRowsPath(dir, 0));

  // The limit only keeps a reader without end from taking the machine's memory.
  ChildProcess resumed(QUILLMERE_CLI_PATH, {"sweep", "--resume", "--out", scratch / "out", "--progress", "never"},
                       {.stderrPath = scratch / "stderr.txt", .addressSpace = rlim_t{1} << 30});
  ASSERT_EQ(resumed.ExitCode(), kExitOk) << resumed.Stderr();
  EXPECT_LT(resumed.EndedPeakKiB(), 64 * 1024);
  EXPECT_EQ(ReadText(scratch / "out/runs.csv"), ReadText(scratch / "whole/runs.csv"));
  EXPECT_EQ(ReadText(scratch / "out/rounds.csv"), ReadText(scratch / "whole/rounds.csv"));
}

TEST(SweepCheckpoints, AreRefusedWithPicturesOrMovies) {
  const ScratchDir scratch;
  for (const char* pictures : {"--images", "--movies"}) {
    const Invocation refused = Invoke({"sweep", "--seed", "1", "--checkpoint-every", "2", pictures, "--out",
                                       scratch / pictures, "--progress", "never"});
    EXPECT_EQ(refused.exitCode, kExitUsage) << pictures;
    EXPECT_EQ(
        refused.err,
        "quillmere-cli: error: --checkpoint-every: a run going on from its checkpoint would lack its first rounds' "
        "pictures and movie frames; leave out --images and --movies\n");
    EXPECT_FALSE(fs::exists(scratch / pictures)) << "refused before the folder is made";
  }
}

// Each shard of a Slurm array keeps its checkpoints, so a requeued task goes on with its runs.
TEST(SweepCheckpoints, AreKeptByEveryShardOfASlurmScript) {
  const ScratchDir scratch;
  const Invocation written = Invoke({"sweep", "--seed", "1", "--replicates", "4", "--checkpoint-every", "25", "--out",
                                     scratch / "out", "--slurm-script", scratch / "job.sh", "--shards", "2"});
  ASSERT_EQ(written.exitCode, kExitOk) << written.err;
  EXPECT_NE(ReadText(scratch / "job.sh").find(" --checkpoint-every 25 "), std::string::npos)
      << ReadText(scratch / "job.sh");
}

}  // namespace
}  // namespace quillmere::cli
