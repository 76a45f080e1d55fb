// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "experiments/settings/plan_file.h"
#include "experiments/settings/points_file.h"
#include "scenarios/engine_scenarios.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

// One table text with either the points it must give or the refusal it must meet. The fields of a
// PointLine are rounds, pmutation, dimsize, initial-dist, distance, size and radius, whatever the
// order of the table's columns.
struct PointsCase {
  std::string text;
  std::vector<std::string> lines;  // each point's PointLine; none: refused
  std::string complaint = {};      // a part of the refusal
};

TEST(PointsFile, ReadsEachRowOverTheDefaults) {
  Settings defaults;
  // Not the usual 50, so a row without a rounds column shows that its value came from the defaults
  // passed in.
  defaults.maxRounds = 100;
  const PointsCase cases[] = {
      {"pmutation\n0.1\n0.05\n", {"100,0.1,2,0.4,4,50,max", "100,0.05,2,0.4,4,50,max"}},
      // The runs table's spelling, blanks, quotes, CRLF and blank lines as spreadsheets leave them.
      {"dimsize, initial_dist\r\n8,\"2:2:2:2\"\r\n\r\n3 , 0.3\r\n\r\n",
       {"100,0.5,8,2:2:2:2,4,50,max", "100,0.5,3,0.3,4,50,max"}},
      {"distance,size,radius,rounds\nnb,100,49,7\n8,5,1,1\n", {"7,0.5,2,0.4,nb,100,49", "1,0.5,2,0.4,8,5,1"}},
      {"pmutation,dimsize\n0.1,4\n0.1,4\n", {"100,0.1,4,0.4,4,50,max", "100,0.1,4,0.4,4,50,max"}},
      {"", {}, "holds no points"},
      {"pmutation\n", {}, "holds no points"},
      {"pmutaton\n0.1\n", {}, "line 1: 'pmutaton' is not a setting"},
      {"pmutation,pmutation\n0.1,0.2\n", {}, "line 1: names pmutation twice"},
      // A UTF-8 byte-order mark, as spreadsheets write one.
      {"\xEF\xBB\xBFpmutation\r\n0.1\r\n", {"100,0.1,2,0.4,4,50,max"}},
      {"pmutation,dimsize\n0.1\n", {}, "line 2: has 1 fields; the header names 2"},
      {"pmutation\n0.1\n1.5\n", {}, "line 3: pmutation: '1.5' is not a probability"},
      {"dimsize\n11\n", {}, "line 2: dimsize: '11' is not a whole number of traits from 1 to 10"},
      {"distance\n2.5\n", {}, "line 2: distance: '2.5'"},
      {"initial-dist\n3:3:3:3\n", {}, "line 2: initial-dist: '3:3:3:3' has shares summing to 12"},
      {"radius\n25\n", {}, "line 2: radius: 25 does not fit a side of 50"},
      {"size,radius\n10,\n", {}, "line 2: radius: '' is not max or a whole number"},
  };
  // Points and columns are new for each case, so nothing read from one table can show up in the
  // next.
  for (const PointsCase& c : cases) {
    Points points;
    PointColumns columns;
    const std::string complaint = ReadPointsText("design.csv", c.text, defaults, points, columns);
    if (c.lines.empty()) {
      // Only a part of the message is compared, but it must begin with the name given for the
      // table, which tells the user which file to correct.
      EXPECT_NE(complaint.find(c.complaint), std::string::npos) << c.text << " -> " << complaint;
      EXPECT_TRUE(complaint.starts_with("design.csv")) << complaint;
      continue;
    }
    ASSERT_EQ(complaint, "") << c.text;
    std::vector<std::string> lines;
    for (const Settings& point : points) lines.push_back(PointLine(point));
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

// The window's values are its items, whatever the spelling, so a point is
// the run the window or a grid makes of them.
TEST(PointsFile, WindowValuesAreTheWindowsItems) {
  Points points;
  PointColumns columns;
  ASSERT_EQ(ReadPointsText("p", "dimsize,initial-dist,distance\n4,0.50,nb\n1,1:1:3:3,0\n", Settings{}, points, columns),
            "");
  // The names keep the order of the header, not that of the settings in a plan.
  EXPECT_EQ(columns.names, (std::vector<std::string>{"dimsize", "initial-dist", "distance"}));
  Settings first;
  first.dimSize = scenarios::kWindowDimSizes[2];
  first.initialDist = scenarios::kWindowInitialDists[0];
  first.distancePar = scenarios::kWindowDistances[0];
  // Compares whole settings, so the fields that the table does not name must have kept their
  // defaults too. Here 0.50 has to equal the window's own first item, not just come close to it.
  EXPECT_EQ(points[0], first);
  Settings second;
  second.dimSize = scenarios::kWindowDimSizes[0];
  second.initialDist = scenarios::kWindowInitialDists[3];
  second.distancePar = scenarios::kWindowDistances[1];
  // The distance written 0 is the window's second item, and the shares 1:1:3:3 are its fourth
  // initial distribution.
  EXPECT_EQ(points[1], second);
}

// Writes a plan with two points, reads it back, then changes one point in the text. The plan
// carries a digest of its points, so an edit that still parses is refused all the same.
TEST(PointsFile, PlanHoldsThePointsAndRefusesThemAltered) {
  PlanRecord record;
  record.replicates = 2;
  auto points = std::make_shared<Points>();
  PointColumns columns;
  ASSERT_EQ(ReadPointsText("p", "pmutation,dimsize\n0.05,8\n0.2,3\n", Settings{}, *points, columns), "");
  record.points = points;
  // The points came from the string above; the test asks only that this path survives being
  // written and read.
  record.pointsFile = "/data/design.csv";
  const std::string text = PlanText(record);
  EXPECT_NE(text.find("\npoint=50,0.05,8,0.4,4,50,max\npoint=50,0.2,3,0.4,4,50,max\n"), std::string::npos) << text;
  PlanRecord read;
  std::string complaint;
  ASSERT_TRUE(ParsePlanText(text, read, complaint)) << complaint;
  ASSERT_TRUE(read.points);
  EXPECT_EQ(*read.points, *points);
  EXPECT_EQ(read.pointsFile, "/data/design.csv");
  // Two points with 2 replicates each make 4 runs, numbered from 0, so run 3 is the last and
  // belongs to the second point.
  EXPECT_EQ(read.Plan().RunCount(), 4u);
  EXPECT_EQ(read.Plan().At(3).settings, (*points)[1]);
  // Taken over all the points, here 8 and 3. It decides how many columns the tables of the sweep
  // need.
  EXPECT_EQ(read.Plan().LargestDimSize(), 8);
  EXPECT_EQ(FirstDifference(record, read, true), "");

  std::string altered = text;
  // 0.06 is a valid probability, so the line itself has nothing wrong with it and only the digest
  // can give the change away.
  altered.replace(altered.find("0.05,8"), 6, "0.06,8");
  EXPECT_FALSE(ParsePlanText(altered, read, complaint));
  EXPECT_NE(complaint.find("the points are not those of the digest"), std::string::npos) << complaint;
  // Has the same replicates as the design but no points, so the points are the first thing to
  // differ.
  PlanRecord grid;
  grid.replicates = 2;
  EXPECT_EQ(FirstDifference(record, grid, true), "points");
}

// A design listing a grid's combinations in the grid's order is that grid:
// the same run numbers, seeds and rows.
TEST(PointsSweep, PointsInTheGridsOrderMakeTheGridsTables) {
  ScratchDir scratch;
  // The rows change distance fastest and pmutation slowest, as the grid does. In another order the
  // same settings would get other run numbers, and the tables would no longer match.
  WriteText(scratch / "grid.csv", "pmutation,distance\n0.1,nb\n0.1,4\n0.5,nb\n0.5,4\n");
  const std::vector<std::string> common{"sweep",  "--rounds", "5",          "--replicates", "2",
                                        "--seed", "11",       "--progress", "never"};
  const Invocation grid =
      Invoke(With(common, {"--pmutation", "0.1,0.5", "--distance", "nb,4", "--out", scratch / "grid"}));
  ASSERT_EQ(grid.exitCode, kExitOk) << grid.err;
  const Invocation points = Invoke(With(common, {"--points", scratch / "grid.csv", "--out", scratch / "points"}));
  ASSERT_EQ(points.exitCode, kExitOk) << points.err;
  // Only the tables are compared: the plans differ, since one folder records lists and the other
  // points.
  EXPECT_EQ(ReadText(scratch / "points/runs.csv"), ReadText(scratch / "grid/runs.csv"));
  EXPECT_EQ(ReadText(scratch / "points/rounds.csv"), ReadText(scratch / "grid/rounds.csv"));
}

TEST(PointsSweep, ShardsOfADesignMergeIntoTheWholeAndABareResumeTakesTheFolders) {
  ScratchDir scratch;
  // The design mixes three DimSizes, both ways of writing an initial distribution, and the extreme
  // mutation probabilities 0 and 1.
  WriteText(scratch / "design.csv", "pmutation,dimsize,initial_dist\n0.05,8,0.3\n1,3,2:2:2:2\n0,5,8:0:0:0\n");
  const std::vector<std::string> sweep{"sweep",  "--points", scratch / "design.csv", "--rounds", "4",
                                       "--seed", "3",        "--progress",           "never"};
  ASSERT_EQ(Invoke(With(sweep, {"--out", scratch / "whole"})).exitCode, kExitOk);
  for (const char* k : {"1", "2"}) {
    const Invocation shard =
        Invoke(With(sweep, {"--shard", std::string(k) + "/2", "--out", scratch / ("shard" + std::string(k))}));
    ASSERT_EQ(shard.exitCode, kExitOk) << shard.err;
  }
  const Invocation merged = Invoke({"merge", scratch / "shard1", scratch / "shard2", "--out", scratch / "merged"});
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  // The plan is compared as well, so a merged folder must look like one that was never split, with
  // no shard of its own left in it.
  for (const char* table : {"/runs.csv", "/rounds.csv", "/sweep.txt"}) {
    EXPECT_EQ(ReadText(scratch / ("merged" + std::string(table))), ReadText(scratch / ("whole" + std::string(table))))
        << table;
  }
  // DimSize 8 sets the columns of the whole sweep: freq1..freq256.
  const auto header = Fields(Lines(ReadText(scratch / "whole/runs.csv"))[0]);
  // 2^8 = 256 columns, though the points with DimSize 3 and 5 have only 8 and 32 strategies. One
  // header serves every row, so the largest DimSize sets it.
  EXPECT_EQ(std::count_if(header.begin(), header.end(), [](const std::string& f) { return f.starts_with("freq"); }),
            256);
  WriteText(scratch / "design.csv", "pmutation\n0.3\n");  // the plan holds the points itself
  // Nothing but the folder is given, so the points, seed and shard have to come from its plan. The
  // design file now holds a single other point, which would not match the plan if it were read
  // again.
  const Invocation resumed = Invoke({"sweep", "--resume", "--out", scratch / "shard1", "--progress", "never"});
  EXPECT_EQ(resumed.exitCode, kExitOk) << resumed.err;
}

TEST(PointsSweep, RefusesWhatTheDesignCannotMean) {
  ScratchDir scratch;
  WriteText(scratch / "design.csv", "pmutation,size\n0.1,20\n");
  WriteText(scratch / "start.txt", std::string(50, '0') + "\n");
  // The options are added to one shared command, and error is a part of the message expected for
  // them.
  struct Case {
    std::vector<std::string> options;
    std::string error;
  };
  const Case cases[] = {
      {{"--pmutation", "0.2"},
       "--pmutation: the points file '" + scratch / "design.csv" + "' gives each point its pmutation"},
      {{"--rounds", "5,6"}, "--rounds: a sweep of --points takes one value of each setting"},
      {{"--world", scratch / "start.txt"}, "has a size column"},
  };
  for (const Case& c : cases) {
    const Invocation refused =
        Invoke(With({"sweep", "--points", scratch / "design.csv", "--seed", "1", "--out", scratch / "out"}, c.options));
    EXPECT_EQ(refused.exitCode, kExitUsage) << c.error;
    EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
    // A refusal must come before the output folder is made. The cases share one folder name, so a
    // folder left by one would also be there for the next.
    EXPECT_FALSE(std::filesystem::exists(scratch / "out")) << c.error;
  }
}

}  // namespace
}  // namespace quillmere::cli
