// The tables a sweep writes: runs.csv alone (--tables runs) for sweeps whose
// rounds.csv would be far too large to keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::vector<std::string> RunsOnly(const std::string& outDir) { return With(CheapSweep(outDir), {"--tables", "runs"}); }

// runs.csv is the full sweep's, and nothing else is written but the plan.
TEST(SweepTables, RunsAloneWritesRunsCsvAsTheFullSweepDoes) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "all")).exitCode, kExitOk);
  const Invocation runs = Invoke(RunsOnly(scratch / "runs"));
  ASSERT_EQ(runs.exitCode, kExitOk) << runs.err;
  EXPECT_EQ(ReadText(scratch / "runs/runs.csv"), ReadText(scratch / "all/runs.csv"));
  EXPECT_FALSE(fs::exists(scratch / "runs/rounds.csv"));
  const std::string plan = ReadText(scratch / "runs/sweep.txt");
  EXPECT_NE(plan.find("\ntables=runs\n"), std::string::npos) << plan;
  EXPECT_EQ(ReadText(scratch / "all/sweep.txt").find("tables="), std::string::npos);
}

// A resume cuts runs.csv to its finished runs and makes the rest; the choice
// is part of the plan.
TEST(SweepTables, RunsAloneResumeAndMergeAsTheFullSweep) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(RunsOnly(scratch / "whole")).exitCode, kExitOk);
  ASSERT_EQ(Invoke(RunsOnly(scratch / "cut")).exitCode, kExitOk);
  const std::string runs = ReadText(scratch / "cut/runs.csv");
  fs::resize_file(scratch / "cut/runs.csv", runs.size() / 2);  // within a row: a kill while it was written
  const Invocation other = Invoke(With(CheapSweep(scratch / "cut"), {"--resume"}));
  EXPECT_EQ(other.exitCode, kExitUsage);
  EXPECT_NE(other.err.find("its sweep.txt has tables=runs, the command tables=all"), std::string::npos) << other.err;
  const Invocation resumed = Invoke(With(RunsOnly(scratch / "cut"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "cut"), FolderContents(scratch / "whole"));

  std::vector<std::string> merge{"merge"};
  for (const char* k : {"1", "2"}) {
    const std::string part = scratch / (std::string("part") + k);
    ASSERT_EQ(Invoke(With(RunsOnly(part), {"--shard", std::string(k) + "/2"})).exitCode, kExitOk);
    merge.push_back(part);
  }
  const Invocation merged = Invoke(With(merge, {"--out", scratch / "merged"}));
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  EXPECT_EQ(FolderContents(scratch / "merged"), FolderContents(scratch / "whole"));
}

// Each shard of a Slurm array writes the same tables.
TEST(SweepTables, AreAskedOfEveryShardOfASlurmScript) {
  const ScratchDir scratch;
  const Invocation written =
      Invoke(With(RunsOnly(scratch / "out"), {"--slurm-script", scratch / "job.sh", "--shards", "2"}));
  ASSERT_EQ(written.exitCode, kExitOk) << written.err;
  EXPECT_NE(ReadText(scratch / "job.sh").find(" --tables runs "), std::string::npos);
}

}  // namespace
}  // namespace quillmere::cli
