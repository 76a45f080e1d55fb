// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "sweep_fixtures.h"

extern char** environ;

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The first `lines` lines of `text` and `chars` characters of the next one.
std::string Cut(const std::string& text, std::size_t lines, std::size_t chars) {
  std::size_t end = 0;
  for (std::size_t l = 0; l < lines && end != std::string::npos; ++l) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  if (end == std::string::npos) return text;
  return text.substr(0, std::min(text.size(), end + chars));
}

struct Interruption {
  std::string name;
  std::size_t runsLines, runsChars;      // what is left of runs.csv
  std::size_t roundsLines, roundsChars;  // and of rounds.csv
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class ResumedSweep : public ::testing::TestWithParam<Interruption> {};

// The sweep appends a run's rounds rows, then its runs row; an interruption
// can leave either file cut anywhere.
TEST_P(ResumedSweep, EndsWithTheFilesOfAnUninterruptedSweep) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "whole");
  const Interruption& cut = GetParam();
  fs::create_directories(scratch / "cut");
  WriteText(scratch / "cut/sweep.txt", whole.at("sweep.txt"));
  WriteText(scratch / "cut/runs.csv", Cut(whole.at("runs.csv"), cut.runsLines, cut.runsChars));
  WriteText(scratch / "cut/rounds.csv", Cut(whole.at("rounds.csv"), cut.roundsLines, cut.roundsChars));

  const Invocation resumed = Invoke(With(CheapSweep(scratch / "cut"), {"--resume", "--threads", "2"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "cut"), whole);
}

// Line 1 is the header; run r's runs row is line r + 2. The cheap sweep's
// runs 0..3 have 1 round each (2 rounds rows), so run r's rows are lines
// 2r + 2 and 2r + 3 of rounds.csv for r < 4.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ResumedSweep,
    ::testing::Values(Interruption{"nothingWritten", 0, 0, 0, 0}, Interruption{"halfHeaders", 0, 20, 0, 30},
                      Interruption{"onlyHeaders", 1, 0, 1, 0},
                      Interruption{"runsRowCut", 3, 17, 7, 0},                 // runs 0, 1 whole; 2 cut
                      Interruption{"roundsAheadOfRuns", 3, 0, 9, 0},           // rows of run 3 without its runs row
                      Interruption{"roundsRowCut", 3, 0, 6, 25},               // run 2's last rounds row cut
                      Interruption{"runsAheadOfRounds", 5, 0, 5, 0},           // runs rows 0..3 but rounds only 0, 1
                      Interruption{"runsRowWithPartOfItsRounds", 5, 0, 6, 0},  // run 2 has 1 of its 2 rounds rows
                      Interruption{"roundsLost", 9, 0, 0, 0}, Interruption{"complete", 100, 0, 100000, 0}),
    [](const ::testing::TestParamInfo<Interruption>& param) { return param.param.name; });

// The rows of `run` in a table (whose first column is the run), with their newlines.
std::string RowsOf(const std::string& table, std::size_t run) {
  std::string rows;
  for (const auto& line : Lines(table)) {
    if (line.rfind(std::to_string(run) + ",", 0) == 0) rows += line + "\n";
  }
  return rows;
}

// A table of `header` and the rows of `runs` in that order; a negative entry
// -r stands for the first row of run r alone.
std::string TableOf(const std::string& whole, const std::vector<int>& runs) {
  std::string table = Lines(whole)[0] + "\n";
  for (const int run : runs) {
    const std::string rows = RowsOf(whole, static_cast<std::size_t>(std::abs(run)));
    table += run >= 0 ? rows : rows.substr(0, rows.find('\n') + 1);
  }
  return table;
}

struct Order {
  std::string name;
  std::vector<int> runs, rounds;  // the runs whose rows the tables hold, in file order
};

void PrintTo(const Order& c, std::ostream* os) { *os << c.name; }

class ResumedOutOfOrder : public ::testing::TestWithParam<Order> {};

// A merge that lacked a shard's runs is completed by a resume, which appends
// the runs between finished ones and sorts the tables at its end. Stopped
// anywhere in that, the next resume still ends with the uninterrupted files.
TEST_P(ResumedOutOfOrder, EndsWithTheFilesOfAnUninterruptedSweep) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "whole");
  fs::create_directories(scratch / "out");
  WriteText(scratch / "out/sweep.txt", whole.at("sweep.txt"));
  WriteText(scratch / "out/runs.csv", TableOf(whole.at("runs.csv"), GetParam().runs));
  WriteText(scratch / "out/rounds.csv", TableOf(whole.at("rounds.csv"), GetParam().rounds));
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "out"), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ResumedOutOfOrder,
    ::testing::Values(
        Order{"addingRunsBetweenFinishedOnes", {1, 4, 7, 10, 13, 0, 2, 3}, {1, 4, 7, 10, 13, 0, 2, 3, -5}},
        Order{"sortingAfterRoundsRenamed", {1, 4, 7, 10, 13, 0, 2, 3}, {0, 1, 2, 3, 4, 7, 10, 13}},
        Order{"sortingAfterRunsRenamed", {0, 1, 2, 3, 4, 7, 10, 13}, {1, 4, 7, 10, 13, 0, 2, 3}},
        Order{"unfinishedRunBetweenFinishedOnes", {0, 1, 2, 3}, {0, -1, 2, 3}},
        Order{"runsRowWithoutRoundsBetweenFinishedOnes", {0, 1, 2, 3}, {0, 2, 3}}),
    [](const ::testing::TestParamInfo<Order>& param) { return param.param.name; });

TEST(ResumedSweepChecks, RefusesARunRecordedTwice) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  const std::string runs = ReadText(scratch / "out/runs.csv");
  WriteText(scratch / "out/runs.csv", runs + RowsOf(runs, 3));
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  EXPECT_NE(resumed.err.find("runs.csv holds the row of run 3 twice (again from line 18)"), std::string::npos)
      << resumed.err;
}

TEST(ResumedSweepChecks, AFolderHoldingASweepNeedsResumeAndTheSameSettings) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  const auto before = FolderContents(scratch / "out");

  const Invocation again = Invoke(CheapSweep(scratch / "out"));
  EXPECT_EQ(again.exitCode, kExitUsage);
  EXPECT_NE(again.err.find("add --resume"), std::string::npos) << again.err;

  const Invocation otherSeed = Invoke(With(Replacing(CheapSweep(scratch / "out"), "--seed", "1"), {"--resume"}));
  EXPECT_EQ(otherSeed.exitCode, kExitUsage);
  EXPECT_NE(otherSeed.err.find("settings differ"), std::string::npos) << otherSeed.err;

  const Invocation otherShard = Invoke(With(CheapSweep(scratch / "out"), {"--resume", "--shard", "1/2"}));
  EXPECT_EQ(otherShard.exitCode, kExitUsage);
  EXPECT_EQ(FolderContents(scratch / "out"), before);
}

TEST(ResumedSweepChecks, ResumeWithoutASeedTakesTheFoldersSeed) {
  ScratchDir scratch;
  std::vector<std::string> args = CheapSweep(scratch / "out");
  ASSERT_EQ(Invoke(args).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "out");
  WriteText(scratch / "out/runs.csv", Cut(whole.at("runs.csv"), 4, 0));
  const auto seed = std::find(args.begin(), args.end(), "--seed");
  args.erase(seed, seed + 2);
  const Invocation resumed = Invoke(With(args, {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(resumed.err, "");
  EXPECT_EQ(FolderContents(scratch / "out"), whole);
}

TEST(ResumedSweepChecks, RefusesATableDamagedBeforeItsLastLine) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  std::string runs = ReadText(scratch / "out/runs.csv");
  runs.replace(runs.find("\n3,") + 1, 2, "x,");
  WriteText(scratch / "out/runs.csv", runs);
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  EXPECT_NE(resumed.err.find("runs.csv line 5 is not a row"), std::string::npos) << resumed.err;
}

ino_t Inode(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// The repair needs no room for a second copy of the tables: they are cut
// where they are, not written anew.
TEST(ResumedSweepChecks, CutsTheTablesInPlace) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "out");
  WriteText(scratch / "out/runs.csv", Cut(whole.at("runs.csv"), 6, 30));
  WriteText(scratch / "out/rounds.csv", Cut(whole.at("rounds.csv"), 16, 12));
  const ino_t runs = Inode(scratch / "out/runs.csv");
  const ino_t rounds = Inode(scratch / "out/rounds.csv");
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "out"), whole);
  EXPECT_EQ(Inode(scratch / "out/runs.csv"), runs);
  EXPECT_EQ(Inode(scratch / "out/rounds.csv"), rounds);
}

std::size_t LineCount(const fs::path& path) {
  const std::string text = ReadText(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A real process killed mid-sweep, then resumed.
TEST(ResumedSweepChecks, AKilledSweepResumedEndsLikeAnUninterruptedOne) {
  ScratchDir scratch;
  // 192 short runs, killed once the first run's rows are in: the others are
  // under way, waiting for an earlier run, or not started.
  const std::vector<std::string> sweep{"sweep",
                                       "--rounds",
                                       "1,2",
                                       "--distance",
                                       "nb",
                                       "--dimsize",
                                       "1,2,4",
                                       "--initial-dist",
                                       "0.5,0.4,3:1:1:3,1:1:3:3",
                                       "--replicates",
                                       "8",
                                       "--seed",
                                       "77",
                                       "--threads",
                                       "2",
                                       "--progress",
                                       "never",
                                       "--out"};
  std::vector<std::string> args{QUILLMERE_CLI_PATH};
  args.insert(args.end(), sweep.begin(), sweep.end());
  args.push_back(scratch / "killed");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (LineCount(scratch / "killed/runs.csv") < 1 + 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::size_t rowsAtKill = LineCount(scratch / "killed/runs.csv") - 1;
  EXPECT_LT(rowsAtKill, 192u) << "the sweep ended before it could be killed";

  const Invocation resumed = Invoke(With(sweep, {scratch / "killed", "--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  ASSERT_EQ(Invoke(With(sweep, {scratch / "whole"})).exitCode, kExitOk);
  EXPECT_EQ(FolderContents(scratch / "killed"), FolderContents(scratch / "whole"));
}

}  // namespace
}  // namespace quillmere::cli
