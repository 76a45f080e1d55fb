// SPDX-License-Identifier: MIT
// A run split by a checkpoint and continued with --from equals the run made
// whole: its log, its table of rounds and its final population.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli/exit_codes.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::With;

class Scratch {
 public:
  Scratch() {
    path_ = std::filesystem::temp_directory_path() /
            ("quillmere_checkpoint_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without its first line (a table's header).
std::string Rows(const std::string& table) { return table.substr(table.find('\n') + 1); }

struct SplitCase {
  std::string name;
  std::vector<std::string> settings;
  int split;          // rounds of the first part
  bool world = true;  // population files hold DimSize 1 to 4
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitRun : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRun, EqualsTheWholeRunInEveryOutput) {
  const SplitCase& c = GetParam();
  Scratch scratch;
  const std::vector<std::string> whole = With({"run", "--seed", "77", "--rounds", "12"}, c.settings);
  const std::vector<std::string> dump = {"--dump-world", scratch / "all.txt"};
  const Invocation all =
      Invoke(With(With(whole, {"--csv", scratch / "all.csv"}), c.world ? dump : std::vector<std::string>{}));
  ASSERT_EQ(all.exitCode, kExitOk) << all.err;

  const std::vector<std::string> first =
      With({"run", "--seed", "77", "--rounds", std::to_string(c.split), "--checkpoint", scratch / "cp"}, c.settings);
  const Invocation part1 = Invoke(With(first, {"--csv", scratch / "part1.csv"}));
  ASSERT_EQ(part1.exitCode, kExitOk) << part1.err;
  const std::vector<std::string> dump2 = {"--dump-world", scratch / "part2.txt"};
  const Invocation part2 =
      Invoke(With({"run", "--from", scratch / "cp", "--rounds", "12", "--csv", scratch / "part2.csv"},
                  c.world ? dump2 : std::vector<std::string>{}));
  ASSERT_EQ(part2.exitCode, kExitOk) << part2.err;

  // The first part's log up to its closing line, then the second's.
  const std::string closing = "Normal End of Job\n";
  std::string joined = part1.out;
  if (joined.ends_with(closing)) joined.resize(joined.size() - closing.size());
  EXPECT_EQ(joined + part2.out, all.out);
  EXPECT_EQ(ReadText(scratch / "part1.csv") + Rows(ReadText(scratch / "part2.csv")), ReadText(scratch / "all.csv"));
  EXPECT_EQ(ReadText(scratch / "part2.txt"), ReadText(scratch / "all.txt"));
}

// Split after round 1, in the middle, at the last round before a stop and at
// the stop itself (nothing is left then: the second part ends at once).
INSTANTIATE_TEST_SUITE_P(
    Splits, SplitRun,
    ::testing::Values(SplitCase{"AfterRound1", {"--distance", "nb"}, 1}, SplitCase{"Middle", {}, 6},
                      SplitCase{"LastRound", {"--distance", "0", "--pmutation", "0.1"}, 11},
                      SplitCase{"BeyondAStop", {"--distance", "nb", "--pmutation", "0.05"}, 12},
                      SplitCase{"OtherTorus", {"--size", "31", "--radius", "7", "--dimsize", "3"}, 5},
                      SplitCase{"ManyStrategies", {"--dimsize", "8", "--initial-dist", "2:2:2:2"}, 4, false}),
    [](const ::testing::TestParamInfo<SplitCase>& c) { return c.param.name; });

TEST(Checkpoint, EveryNRoundsAndAtTheEndEachEqualToTheRunStoppedThere) {
  Scratch scratch;
  const Invocation every =
      Invoke({"run", "--seed", "5", "--rounds", "7", "--checkpoint", scratch / "cp", "--checkpoint-every", "3"});
  ASSERT_EQ(every.exitCode, kExitOk) << every.err;
  const Invocation atEnd = Invoke({"run", "--seed", "5", "--rounds", "7", "--checkpoint", scratch / "end"});
  ASSERT_EQ(atEnd.exitCode, kExitOk);
  EXPECT_EQ(ReadText(scratch / "cp"), ReadText(scratch / "end"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "cp.tmp"));
}

TEST(Checkpoint, RefusesWhatWouldNotBeTheSameRun) {
  Scratch scratch;
  ASSERT_EQ(Invoke({"run", "--seed", "5", "--rounds", "6", "--checkpoint", scratch / "cp"}).exitCode, kExitOk);
  std::string bytes = ReadText(scratch / "cp");
  {
    std::ofstream damaged(scratch / "damaged", std::ios::binary);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    damaged << bytes;
    std::ofstream cut(scratch / "cut", std::ios::binary);
    cut << bytes.substr(0, bytes.size() / 3);
  }
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--from", scratch / "cp", "--distance", "nb"}, "--from: a run going on from a checkpoint takes its settings"},
      {{"--from", scratch / "cp", "--seed", "3"}, "--seed is refused"},
      {{"--from", scratch / "cp", "--map-png", scratch / "m.png"}, "--map-png is refused"},
      {{"--from", scratch / "cp", "--rounds", "5"}, "the checkpoint is at round 6, past a round limit of 5"},
      {{"--from", scratch / "damaged"}, "--from: checkpoint " + scratch / "damaged"},
      {{"--from", scratch / "cut"}, "--from: checkpoint " + scratch / "cut"},
      {{"--from", scratch / "missing"}, "--from: cannot open checkpoint"},
      {{"--checkpoint-every", "2"}, "--checkpoint-every requires --checkpoint"},
  };
  for (const Case& c : cases) {
    const Invocation run = Invoke(With({"run"}, c.args));
    EXPECT_EQ(run.exitCode, kExitUsage) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

TEST(Checkpoint, AnUnwritableCheckpointFailsAfterACompleteLog) {
  const Invocation run = Invoke({"run", "--seed", "5", "--rounds", "2", "--checkpoint", "/nonexistent-dir/cp"});
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_TRUE(run.out.ends_with("Normal End of Job\n"));
  EXPECT_NE(run.err.find("cannot create checkpoint /nonexistent-dir/cp.tmp"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quillmere::cli
