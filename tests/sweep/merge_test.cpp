// SPDX-License-Identifier: MIT
// merge: input folders it must refuse, naming the right one, and a merge
// killed while it writes, which a second merge completes.

#include <gtest/gtest.h>

#include "cli/merge_command.h"
#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

class MergeInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* k : {"1", "2"}) {
      ASSERT_EQ(
          Invoke(With(CheapSweep(scratch / (std::string("part") + k)), {"--shard", std::string(k) + "/2"})).exitCode,
          kExitOk);
    }
    ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  }
  ScratchDir scratch;
};

struct BadInput {
  std::string name;
  std::vector<std::string> folders;  // under the scratch folder; "garbage" is part1 with a broken sweep.txt
  std::string says;                  // with the scratch folder for DIR
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class MergeRefuses : public MergeInputs, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MergeRefuses, NamingTheFolderAtFault) {
  fs::copy(scratch / "part1", scratch / "garbage");
  WriteText(scratch / "garbage/sweep.txt", "garbage\n");
  fs::create_directories(scratch / "empty");
  WriteText(scratch / "file", "");
  std::vector<std::string> args{"merge"};
  for (const auto& folder : GetParam().folders) args.push_back(scratch / folder);
  const Invocation merged = Invoke(With(args, {"--out", scratch / "out"}));
  EXPECT_EQ(merged.exitCode, kExitUsage);
  std::string says = GetParam().says;
  says.replace(says.find("DIR"), 3, scratch.Path().string());
  EXPECT_EQ(merged.err, "quillmere-cli: error: " + says + "\n");
  // A refused merge makes no folder, not even one holding just its lock.
  EXPECT_FALSE(fs::exists(scratch.Path() / "out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefuses,
    ::testing::Values(BadInput{"garbageFirst",
                               {"garbage", "part2"},
                               "'DIR/garbage/sweep.txt' is not a sweep plan: line 1 is not a part of a sweep plan"},
                      BadInput{"garbageAlone",
                               {"garbage"},
                               "'DIR/garbage/sweep.txt' is not a sweep plan: line 1 is not a part of a sweep plan"},
                      BadInput{"missingFolder", {"part1", "part3"}, "'DIR/part3' does not exist"},
                      BadInput{"notAFolder", {"file"}, "'DIR/file' is not a folder"},
                      BadInput{"noPlan", {"empty", "part1"}, "'DIR/empty' holds no sweep.txt"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return param.param.name; });

// A merge into one of its inputs is refused as that, not as a folder in use.
TEST_F(MergeInputs, IntoOneOfItsInputsIsRefusedForWhatItIs) {
  const auto before = FolderContents(scratch / "part1");
  for (const std::string& out : {scratch / "part1", scratch / "part1/", scratch / "part2/../part1"}) {
    const Invocation merged = Invoke({"merge", scratch / "part1", scratch / "part2", "--out", out});
    EXPECT_EQ(merged.exitCode, kExitUsage) << out;
    EXPECT_EQ(merged.err, "quillmere-cli: error: --out: '" + out + "' is the folder '" + scratch / "part1" +
                              "' merged from; merge into a folder of its own\n");
  }
  EXPECT_EQ(FolderContents(scratch / "part1"), before);
}

// The merge is killed when its files grow beyond 1 KiB (SIGXFSZ), while it
// writes the merged tables; the next merge into the same folder completes.
TEST_F(MergeInputs, AKilledMergeIsRunAgain) {
  ChildProcess killed(QUILLMERE_CLI_PATH, {"merge", scratch / "part1", scratch / "part2", "--out", scratch / "out"},
                      {.fileSize = 1024});
  ASSERT_TRUE(WIFSIGNALED(killed.Wait()));
  EXPECT_EQ(WTERMSIG(killed.Wait()), SIGXFSZ);

  const Invocation again = Invoke({"merge", scratch / "part1", scratch / "part2", "--out", scratch / "out"});
  ASSERT_EQ(again.exitCode, kExitOk) << again.err;
  EXPECT_EQ(FolderContents(scratch / "out"), FolderContents(scratch / "whole"));
}

// Every shard is read at once: 60 of them need more open files than the
// 32 this process starts with (the hard limit allows more).
TEST(MergeManyShards, TakesAsManyOpenFilesAsTheSystemAllows) {
  ScratchDir scratch;
  const auto sweep = Replacing(Replacing(CheapSweep(scratch / "whole"), "--replicates", "8"), "--rounds", "1");
  ASSERT_EQ(Invoke(sweep).exitCode, kExitOk);
  std::vector<std::string> merge{"merge"};
  for (int k = 1; k <= 60; ++k) {
    const std::string shard = scratch / ("shard" + std::to_string(k));
    ASSERT_EQ(Invoke(With(Replacing(sweep, "--out", shard), {"--shard", std::to_string(k) + "/60"})).exitCode, kExitOk);
    merge.push_back(shard);
  }
  ChildProcess merged(QUILLMERE_CLI_PATH, With(merge, {"--out", scratch / "merged"}),
                      {.stderrPath = scratch / "stderr.txt", .openFiles = 32});
  EXPECT_EQ(merged.ExitCode(), kExitOk) << merged.Stderr();
  EXPECT_EQ(FolderContents(scratch / "merged"), FolderContents(scratch / "whole"));
}

}  // namespace
}  // namespace quillmere::cli
