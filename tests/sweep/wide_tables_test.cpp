// SPDX-License-Identifier: MIT
// The tables of DimSizes 9 and 10: their headers and rows run to thousands
// of bytes (8,284 for runs.csv's header at DimSize 10), and every reader of
// them takes lines as long as the plan's columns can write.

#include <gtest/gtest.h>

#include "experiments/tables/table_scan.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

std::vector<std::string> WideSweep(const std::string& dimSize, const std::string& outDir) {
  return {"sweep", "--dimsize", dimSize, "--rounds",   "2",     "--size", "7",   "--replicates",
          "3",     "--seed",    "1",     "--progress", "never", "--out",  outDir};
}

class WideTables : public ::testing::TestWithParam<const char*> {};

TEST_P(WideTables, SweepResumePointsAndShardsAllTakeThem) {
  ScratchDir scratch;
  const std::string dimSize = GetParam();
  const Invocation whole = Invoke(WideSweep(dimSize, scratch / "whole"));
  ASSERT_EQ(whole.exitCode, kExitOk) << whole.err;
  const auto files = FolderContents(scratch / "whole");
  ASSERT_GT(Lines(files.at("runs.csv"))[0].size(), 4096u);

  const Invocation resumed = Invoke(With(WideSweep(dimSize, scratch / "whole"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "whole"), files);

  WriteText(scratch / "design.csv", "dimsize\n" + dimSize + "\n");
  // A design of that one point is the grid of it: the same runs.
  const Invocation design =
      Invoke({"sweep", "--points", scratch / "design.csv", "--rounds", "2", "--size", "7", "--replicates", "3",
              "--seed", "1", "--progress", "never", "--out", scratch / "design"});
  ASSERT_EQ(design.exitCode, kExitOk) << design.err;
  EXPECT_EQ(ReadText(scratch / "design/runs.csv"), files.at("runs.csv"));
  EXPECT_EQ(ReadText(scratch / "design/rounds.csv"), files.at("rounds.csv"));

  std::vector<std::string> merge{"merge"};
  for (const char* k : {"1", "2"}) {
    const std::string dir = scratch / (std::string("shard") + k);
    const Invocation shard = Invoke(With(WideSweep(dimSize, dir), {"--shard", std::string(k) + "/2"}));
    ASSERT_EQ(shard.exitCode, kExitOk) << shard.err;
    merge.push_back(dir);
  }
  const Invocation merged = Invoke(With(merge, {"--out", scratch / "merged"}));
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  EXPECT_EQ(FolderContents(scratch / "merged"), files);
}

INSTANTIATE_TEST_SUITE_P(DimSizes, WideTables, ::testing::Values("9", "10"));

// A line beyond what the table's columns can write is refused as that, with
// the exit code of a malformed file, not taken for a foreign header.
TEST(WideTableLines, ALineLongerThanTheTableCanHoldIsRefusedAsSuch) {
  const std::string most = std::to_string(LongestLineOf(TableKind::kRuns, 10));
  struct Case {
    std::string table;
    int line;
  };
  for (const Case& c : {Case{"runs.csv", 1}, Case{"runs.csv", 3}, Case{"rounds.csv", 2}}) {
    ScratchDir scratch;
    ASSERT_EQ(Invoke(WideSweep("10", scratch / "out")).exitCode, kExitOk);
    std::vector<std::string> lines = Lines(ReadText(scratch / ("out/" + c.table)));
    lines[static_cast<std::size_t>(c.line - 1)] = std::string(40000, '7');
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    WriteText(scratch / ("out/" + c.table), text);
    const Invocation resumed = Invoke(With(WideSweep("10", scratch / "out"), {"--resume"}));
    EXPECT_EQ(resumed.exitCode, kExitUsage) << c.table << c.line;
    const std::string limit = c.table == "runs.csv" ? most : std::to_string(LongestLineOf(TableKind::kRounds, 10));
    EXPECT_NE(resumed.err.find(c.table + " line " + std::to_string(c.line) +
                               " is longer than any line of this table (at most " + limit + " bytes)"),
              std::string::npos)
        << resumed.err;
  }
}

}  // namespace
}  // namespace quillmere::cli
