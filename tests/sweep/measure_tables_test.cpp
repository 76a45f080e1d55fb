// SPDX-License-Identifier: MIT
// The region-size distribution and the spatial correlation as long tables:
// `stats` of a hand-made population gives the figures worked out by hand, and
// `run` gives of its final population (or of every round) what `stats` gives
// of the population it dumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;

// An 8 x 8 torus of vertical stripes two columns wide, strategies 1 and 2.
std::string Stripes() {
  std::string text;
  for (int Y = 0; Y < 8; ++Y) text += "00110011\n";
  return text;
}

TEST(StatsMeasures, OfStripesAreTheFiguresWorkedOutByHand) {
  const ScratchDir scratch;
  const std::string world = scratch / "stripes.txt";
  WriteText(world, Stripes());
  const Invocation stats =
      Invoke({"stats", world, "--region-sizes", scratch / "sizes.csv", "--correlation", scratch / "correlation.csv"});
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  // Four stripes of 16 agents, two of each strategy.
  EXPECT_EQ(ReadText(scratch / "sizes.csv"), "file,strategy,size,count\n" + world + ",1,16,2\n" + world + ",2,16,2\n");
  // Of the 4 cells at distance 1, 3 hold the agent's strategy; of the 8 at
  // distance 2, 4; of the 12 at distance 3, 5. Strangers agree half the time,
  // and C(2) - 1/2 = 0 is the first below (C(1) - 1/2) / e. Side 8 measures to 3.
  EXPECT_EQ(ReadText(scratch / "correlation.csv"),
            "file,separation,same_strategy,trait_overlap,census_share,correlation_length\n" + world +
                ",1,0.75,0.75,0.5,2\n" + world + ",2,0.5,0.5,0.5,2\n" + world +
                ",3,0.4166666666666667,0.4166666666666667,0.5,2\n");
}

// The rows of a keyed table without its first column.
std::vector<std::string> Unkeyed(const std::string& table) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(table)) rows.push_back(line.substr(line.find(',') + 1));
  rows.erase(rows.begin());
  return rows;
}

// The rows of the last round of a table keyed by round.
std::vector<std::string> LastRound(const std::string& table) {
  const std::vector<std::string> lines = Lines(table);
  const std::string last = Fields(lines.back())[0];
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (Fields(lines[i])[0] == last) rows.push_back(lines[i]);
  }
  return rows;
}

struct RunCase {
  const char* name;
  std::vector<std::string> settings;
};

class RunMeasures : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunMeasures, AreThoseOfStatsOnTheFinalPopulationAndOfEveryRoundWhenAsked) {
  const ScratchDir scratch;
  const std::vector<std::string> run = With({"run", "--quiet"}, GetParam().settings);
  const Invocation final =
      Invoke(With(run, {"--dump-world", scratch / "world.txt", "--region-sizes", scratch / "sizes.csv", "--correlation",
                        scratch / "correlation.csv", "--correlation-distance", "7", "--csv", scratch / "rounds.csv"}));
  ASSERT_EQ(final.exitCode, kExitOk) << final.err;
  const Invocation stats = Invoke({"stats", scratch / "world.txt", "--region-sizes", scratch / "stats-sizes.csv",
                                   "--correlation", scratch / "stats-correlation.csv", "--correlation-distance", "7"});
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  EXPECT_EQ(Unkeyed(ReadText(scratch / "sizes.csv")), Unkeyed(ReadText(scratch / "stats-sizes.csv")));
  EXPECT_EQ(Unkeyed(ReadText(scratch / "correlation.csv")), Unkeyed(ReadText(scratch / "stats-correlation.csv")));
  EXPECT_EQ(Lines(ReadText(scratch / "correlation.csv")).size(), 1u + 7u);
  const std::string lastRound = Fields(Lines(ReadText(scratch / "rounds.csv")).back())[0];
  EXPECT_EQ(Fields(Lines(ReadText(scratch / "sizes.csv")).back())[0], lastRound);

  const Invocation every =
      Invoke(With(run, {"--measure-every-round", "--region-sizes", scratch / "every-sizes.csv", "--correlation",
                        scratch / "every-correlation.csv", "--correlation-distance", "7"}));
  ASSERT_EQ(every.exitCode, kExitOk) << every.err;
  const std::string everyCorrelation = ReadText(scratch / "every-correlation.csv");
  EXPECT_EQ(Fields(Lines(everyCorrelation)[1])[0], "0") << "round 0 first";
  EXPECT_EQ(Lines(everyCorrelation).size(), 1u + 7u * (std::stoul(lastRound) + 1));
  EXPECT_EQ(LastRound(ReadText(scratch / "every-sizes.csv")), LastRound(ReadText(scratch / "sizes.csv")));
  EXPECT_EQ(LastRound(everyCorrelation), LastRound(ReadText(scratch / "correlation.csv")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunMeasures,
                         ::testing::Values(RunCase{"Defaults", {"--seed", "1"}},
                                           RunCase{"DimSize4OnALargerTorus",
                                                   {"--seed", "2", "--dimsize", "4", "--size", "64", "--radius", "6"}},
                                           RunCase{"NearestNeighbours",
                                                   {"--seed", "3", "--distance", "nb", "--rounds", "5"}},
                                           // Read back by stats as the DimSize that holds every digit.
                                           RunCase{"DimSize1", {"--seed", "4", "--dimsize", "1", "--rounds", "3"}},
                                           RunCase{"DimSize3", {"--seed", "5", "--dimsize", "3", "--rounds", "3"}}),
                         [](const ::testing::TestParamInfo<RunCase>& param) { return param.param.name; });

}  // namespace
}  // namespace quillmere::cli
