// SPDX-License-Identifier: MIT
// A sweep's region_sizes.csv and correlation.csv: each run's rows are those
// `run` writes of the same run alone, and the tables come through
// interruption, resume and merge like runs.csv and rounds.csv.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The 4 is also written out in the messages and the script text that tests below look for, so it
// must change together with them.
std::vector<std::string> MeasuringSweep(const std::string& outDir) {
  return With(CheapSweep(outDir), {"--region-sizes", "--correlation", "--correlation-distance", "4"});
}

// A table's rows of run `run`, without the run column.
std::vector<std::string> RowsOfRun(const std::string& table, const std::string& run) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(table)) {
    // The comma ends the run number: without it run 1 would also take the rows of runs 10 to 15.
    if (line.starts_with(run + ",")) rows.push_back(line.substr(run.size() + 1));
  }
  return rows;
}

// A table's rows without the header, to set beside those of RowsOfRun. The text must hold at least
// its header line.
std::vector<std::string> Body(const std::string& table) {
  std::vector<std::string> rows = Lines(table);
  rows.erase(rows.begin());
  return rows;
}

// A folder from before region_sizes.csv's size column was named region_size
// (the runs table's size is the torus's side), whose plan has no format=
// line, is refused as an earlier version's, not mixed.
TEST(SweepMeasures, ARegionSizesTableWithTheOldSizeColumnIsRefusedNotMixed) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "out")).exitCode, kExitOk);
  std::string sizes = ReadText(scratch / "out/region_sizes.csv");
  sizes.replace(0, sizes.find('\n'), "run,round,strategy,size,count");
  WriteText(scratch / "out/region_sizes.csv", sizes);
  std::string plan = ReadText(scratch / "out/sweep.txt");
  plan.erase(plan.find("format="));
  WriteText(scratch / "out/sweep.txt", plan);
  const auto before = FolderContents(scratch.Path() / "out");
  for (const std::vector<std::string>& args :
       {With(MeasuringSweep(scratch / "out"), {"--resume"}),
        std::vector<std::string>{"merge", scratch / "out", "--out", scratch / "merged"}}) {
    const Invocation refused = Invoke(args);
    EXPECT_EQ(refused.exitCode, kExitUsage) << args[0];
    EXPECT_NE(refused.err.find("sweep.txt' is not a sweep plan: it was begun by an earlier version"), std::string::npos)
        << refused.err;
    EXPECT_EQ(FolderContents(scratch.Path() / "out"), before);
  }
}

TEST(SweepMeasures, AreThoseOfEachRunAlone) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "out")).exitCode, kExitOk);
  const std::string sizes = ReadText(scratch / "out/region_sizes.csv");
  const std::string correlation = ReadText(scratch / "out/correlation.csv");
  EXPECT_EQ(Lines(sizes)[0], "run,round,strategy,region_size,count");
  EXPECT_EQ(Lines(correlation)[0], "run,round,separation,same_strategy,trait_overlap,census_share,correlation_length");
  const std::vector<std::string> runs = Lines(ReadText(scratch / "out/runs.csv"));
  ASSERT_EQ(runs.size(), 1u + 16u);
  for (std::size_t r = 1; r < runs.size(); ++r) {
    // run,rounds,pmutation,dimsize,initial_dist,distance,size,radius,replicate,seed,...
    const std::vector<std::string> f = Fields(runs[r]);
    const Invocation alone = Invoke({"run",
                                     "--quiet",
                                     "--rounds",
                                     f[1],
                                     "--pmutation",
                                     f[2],
                                     "--dimsize",
                                     f[3],
                                     "--initial-dist",
                                     f[4],
                                     "--distance",
                                     f[5],
                                     "--size",
                                     f[6],
                                     "--radius",
                                     f[7],
                                     "--seed",
                                     f[9],
                                     "--region-sizes",
                                     scratch / "sizes.csv",
                                     "--correlation",
                                     scratch / "correlation.csv",
                                     "--correlation-distance",
                                     "4"});
    ASSERT_EQ(alone.exitCode, kExitOk) << alone.err;
    EXPECT_EQ(RowsOfRun(sizes, f[0]), Body(ReadText(scratch / "sizes.csv"))) << "run " << f[0];
    EXPECT_EQ(RowsOfRun(correlation, f[0]), Body(ReadText(scratch / "correlation.csv"))) << "run " << f[0];
  }
}

// The header and the rows of `runs`, in that order.
std::string TableOf(const std::string& whole, const std::vector<int>& runs) {
  std::string table = Lines(whole)[0] + "\n";
  for (const int run : runs) {
    // The whole table is scanned once per listed run, so rows follow the order of `runs` and not
    // that of the table: {1, 4, 0} gives the header, run 1, run 4, run 0. An empty list gives the
    // header alone.
    for (const std::string& line : Lines(whole)) {
      if (line.starts_with(std::to_string(run) + ",")) table += line + "\n";
    }
  }
  return table;
}

// One state in which a stopped sweep or an incomplete merge may leave the folder, told as the runs
// each of the four tables still holds.
struct Left {
  std::string name;
  std::vector<int> runs, rounds, sizes, correlation;  // the runs each table holds, in file order
  std::size_t sizesCut = 0;                           // characters of a cut line after the region sizes
};

// GoogleTest finds this function through the type's namespace and uses it to show the case by
// name.
void PrintTo(const Left& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it only ties the cases below to the test body.
class ResumedMeasuringSweep : public ::testing::TestWithParam<Left> {};

// A run's measures' rows are appended after its rounds rows and before its
// runs row; whatever an interruption (or a merge lacking runs) leaves, the
// resume ends with the files of the sweep made whole.
TEST_P(ResumedMeasuringSweep, EndsWithTheFilesOfAnUninterruptedSweep) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "whole")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "whole");
  const Left& c = GetParam();
  // The folder has to exist first, because WriteText opens files but makes no folders.
  fs::create_directories(scratch / "out");
  // The plan is whole in every case, so the settings agree and it is the tables alone that the
  // resume must repair.
  WriteText(scratch / "out/sweep.txt", whole.at("sweep.txt"));
  WriteText(scratch / "out/runs.csv", TableOf(whole.at("runs.csv"), c.runs));
  WriteText(scratch / "out/rounds.csv", TableOf(whole.at("rounds.csv"), c.rounds));
  const std::string sizes = TableOf(whole.at("region_sizes.csv"), c.sizes);
  // With sizes {0, 1} and a cut of 9, the table ends in the 9 characters that follow run 1's rows
  // in the whole file, where run 2's begin. That holds only if `sizes` is itself the beginning of
  // that file, so a case with a cut must list its runs from 0 on without gaps. A cut of 0 adds
  // nothing, which leaves the other cases free to use any order.
  WriteText(scratch / "out/region_sizes.csv", sizes + whole.at("region_sizes.csv").substr(sizes.size(), c.sizesCut));
  WriteText(scratch / "out/correlation.csv", TableOf(whole.at("correlation.csv"), c.correlation));
  const Invocation resumed = Invoke(With(MeasuringSweep(scratch / "out"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  // Row order counts here: in the case {1, 4, 0} the rows of the added runs must end up sorted in
  // among the finished ones.
  EXPECT_EQ(FolderContents(scratch / "out"), whole);
}

// In the first case run 2 has rounds and measures but no runs row, so it is unfinished and its
// rows must not be there twice at the end. In the third it has a runs row but no correlation rows,
// so a runs row alone must not count the run as done. The names become part of the tests' names
// and must therefore be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumedMeasuringSweep,
    ::testing::Values(Left{"measuresOfAnUnfinishedRun", {0, 1}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, 0},
                      Left{"regionSizesCutInALine", {0, 1}, {0, 1, 2}, {0, 1}, {0, 1}, 9},
                      Left{"correlationLostForAFinishedRun", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1}, 0},
                      Left{"runsBetweenFinishedOnes", {1, 4, 0}, {1, 4, 0}, {1, 4, 0}, {1, 4, 0}, 0},
                      Left{"onlyHeaders", {}, {}, {}, {}, 0}),
    [](const ::testing::TestParamInfo<Left>& param) { return param.param.name; });

struct LostRow {
  std::string name;
  std::string table;
  bool last;  // the run's last row, else its first
};

void PrintTo(const LostRow& c, std::ostream* os) { *os << c.name; }

// `table` without one row of run 1.
std::string WithoutARowOfRunOne(const std::string& table, bool last) {
  std::vector<std::string> lines = Lines(table);
  std::vector<std::size_t> ofRun;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("1,")) ofRun.push_back(i);
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(last ? ofRun.back() : ofRun.front()));
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class LostMeasureRow : public ::testing::TestWithParam<LostRow> {};

// A run's measures are checked as its rounds are: one row less and the run
// is no finished run, which a resume makes again and a merge counts missing.
TEST_P(LostMeasureRow, LeavesTheRunUnfinishedForResumeAndMerge) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "whole")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "whole");
  for (const char* dir : {"resumed", "merged-from"}) {
    fs::copy(scratch / "whole", scratch / dir);
    WriteText(scratch / (std::string(dir) + "/" + GetParam().table),
              WithoutARowOfRunOne(whole.at(GetParam().table), GetParam().last));
  }
  const Invocation merged = Invoke({"merge", scratch / "merged-from", "--out", scratch / "merged"});
  EXPECT_EQ(merged.exitCode, kExitIncomplete) << merged.err;
  EXPECT_NE(merged.err.find("1 of 16 runs are missing"), std::string::npos) << merged.err;
  const Invocation resumed = Invoke(With(MeasuringSweep(scratch / "resumed"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "resumed"), whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostMeasureRow,
                         ::testing::Values(LostRow{"lastRegionSizesRow", "region_sizes.csv", true},
                                           LostRow{"firstRegionSizesRow", "region_sizes.csv", false},
                                           LostRow{"lastCorrelationRow", "correlation.csv", true},
                                           LostRow{"firstCorrelationRow", "correlation.csv", false}),
                         [](const ::testing::TestParamInfo<LostRow>& param) { return param.param.name; });

TEST(SweepMeasures, ShardsMergeIntoTheWholeSweepsTables) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "whole")).exitCode, kExitOk);
  for (const char* k : {"1", "2"}) {
    // Shard 1/2 holds the even runs and 2/2 the odd ones, so the merge has to interleave the rows
    // of the two folders.
    const auto shard = With(MeasuringSweep(scratch / (std::string("part") + k)), {"--shard", std::string(k) + "/2"});
    ASSERT_EQ(Invoke(shard).exitCode, kExitOk);
  }
  const Invocation merged = Invoke({"merge", scratch / "part1", scratch / "part2", "--out", scratch / "all"});
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  const auto whole = FolderContents(scratch / "whole");
  const auto all = FolderContents(scratch / "all");
  for (const char* table : {"runs.csv", "rounds.csv", "region_sizes.csv", "correlation.csv"}) {
    // Comparing table by table lets a failure name the one that differs; `at` throws if the merge
    // left a table out.
    EXPECT_EQ(all.at(table), whole.at(table)) << table;
  }
}

// The measures belong to the settings a resume must match. Otherwise a folder could end with a
// table that covers only some of its runs, or with runs measured up to different distances.
TEST(SweepMeasures, ArePartOfThePlan) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(MeasuringSweep(scratch / "out")).exitCode, kExitOk);
  // The region sizes are asked for as before, so the refusal comes from the left-out correlation.
  const Invocation other = Invoke(With(CheapSweep(scratch / "out"), {"--resume", "--region-sizes"}));
  EXPECT_EQ(other.exitCode, kExitUsage);
  EXPECT_NE(other.err.find("has correlation=4, the command correlation=no"), std::string::npos) << other.err;
  // Here both measures are asked for, and the distance alone differs, 5 against 4.
  const Invocation farther = Invoke(With(
      CheapSweep(scratch / "out"), {"--resume", "--region-sizes", "--correlation", "--correlation-distance", "5"}));
  EXPECT_EQ(farther.exitCode, kExitUsage);
  EXPECT_NE(farther.err.find("has correlation=4, the command correlation=5"), std::string::npos) << farther.err;
  // A bare resume takes them from the folder and finds nothing to add.
  const auto before = FolderContents(scratch / "out");
  // Only the folder is named: lists, seed and measures must all come from it for the 16 runs to
  // count as done.
  const Invocation bare = Invoke({"sweep", "--resume", "--out", scratch / "out", "--progress", "never"});
  ASSERT_EQ(bare.exitCode, kExitOk) << bare.err;
  EXPECT_EQ(FolderContents(scratch / "out"), before);
  // Measures without a sweep that asks for them name what they need.
  const Invocation distanceAlone = Invoke(With(CheapSweep(scratch / "new"), {"--correlation-distance", "5"}));
  // A distance given without --correlation is refused, not ignored, and the message has to mention
  // that option.
  EXPECT_EQ(distanceAlone.exitCode, kExitUsage);
  EXPECT_NE(distanceAlone.err.find("--correlation"), std::string::npos) << distanceAlone.err;
}

// Every shard of a Slurm array writes the measures' tables, so the merge has them.
TEST(SweepMeasures, AreAskedOfEveryShardOfASlurmScript) {
  const ScratchDir scratch;
  const Invocation written =
      Invoke(With(MeasuringSweep(scratch / "out"), {"--slurm-script", scratch / "job.sh", "--shards", "2"}));
  ASSERT_EQ(written.exitCode, kExitOk) << written.err;
  // One string checks all three options at once, with their order and the distance; a failure
  // shows the script.
  EXPECT_NE(ReadText(scratch / "job.sh").find(" --region-sizes --correlation --correlation-distance 4"),
            std::string::npos)
      << ReadText(scratch / "job.sh");
}

}  // namespace
}  // namespace quillmere::cli
