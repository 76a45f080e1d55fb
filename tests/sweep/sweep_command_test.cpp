// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli/merge_command.h"
#include "experiments/outputs/run_images.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

// Runs the cheap sweep into `name` under the scratch folder, with `more` appended to its
// arguments, and returns the folder's files keyed by name. It expects a silent stderr, so a sweep
// that prints its seed there has to go through Invoke directly. A failed expectation does not end
// the test: the caller still gets whatever the folder holds.
std::map<std::string, std::string> SweepWith(const ScratchDir& scratch, const std::string& name,
                                             const std::vector<std::string>& more) {
  const Invocation sweep = Invoke(With(CheapSweep(scratch / name), more));
  EXPECT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  EXPECT_EQ(sweep.err, "");
  return FolderContents(scratch / name);
}

TEST(Sweep, WritesOneRowPerRunAndOnePerRoundInRunOrder) {
  ScratchDir scratch;
  const auto files = SweepWith(scratch, "out", {"--threads", "2"});
  const auto runs = Lines(files.at("runs.csv"));
  ASSERT_EQ(runs.size(), 1u + 16u);
  // The prefixes stop at the comma after the replicate, so the settings of the first and last runs
  // are pinned while their seeds are left open.
  EXPECT_EQ(runs[1].rfind("0,1,0.1,2,0.4,nb,50,24,0,", 0), 0u) << runs[1];
  EXPECT_EQ(runs[16].rfind("15,3,0.5,4,0.4,nb,50,24,1,", 0), 0u) << runs[16];

  const auto rounds = Lines(files.at("rounds.csv"));
  // One cursor walks the rounds table across all runs, starting past the header. Since it never
  // restarts, a missing, extra or misplaced row shifts every later comparison.
  std::size_t row = 1;
  for (std::size_t run = 0; run < 16; ++run) {
    const auto fields = Fields(runs[run + 1]);
    ASSERT_EQ(fields.size(), 34u);
    // Column 10 holds the rounds really made, column 1 the rounds asked for. Round 0 has a row
    // too, so a run that made 3 rounds owns 4 rows.
    const int performed = std::stoi(fields[10]);
    for (int round = 0; round <= performed; ++round, ++row) {
      ASSERT_LT(row, rounds.size());
      const auto roundFields = Fields(rounds[row]);
      ASSERT_EQ(roundFields.size(), 29u);
      EXPECT_EQ(roundFields[0], std::to_string(run));
      EXPECT_EQ(roundFields[1], std::to_string(round));
      EXPECT_EQ(roundFields[2].empty(), round == 0);
      if (round == performed) {  // the run's final figures (the trait shares are the rounds table's alone)
        // Both sides come to 22 columns: 29 less the 3 leading and 4 trailing ones here, 34 less
        // the first 12 in the runs table. A column added to either table moves these offsets.
        EXPECT_EQ(std::vector<std::string>(roundFields.begin() + 3, roundFields.end() - 4),
                  std::vector<std::string>(fields.begin() + 12, fields.end()));
      }
    }
  }
  // The cursor must end exactly at the table's end, which rules out surplus rows after the last
  // run.
  EXPECT_EQ(row, rounds.size());
  EXPECT_NE(files.at("sweep.txt").find("\nruns=16\n"), std::string::npos);
}

TEST(Sweep, GivesTheSameFilesWhateverTheThreadCount) {
  ScratchDir scratch;
  const auto one = SweepWith(scratch, "one", {"--threads", "1"});
  // The whole folder is compared, sweep.txt included, so the thread count must not show in any
  // file.
  EXPECT_EQ(SweepWith(scratch, "three", {"--threads", "3"}), one);
}

TEST(Sweep, EachRunReplaysWithRunSeedAndItsSettings) {
  ScratchDir scratch;
  const auto files = SweepWith(scratch, "out", {});
  const auto runs = Lines(files.at("runs.csv"));
  const auto rounds = Lines(files.at("rounds.csv"));
  for (std::size_t run : {5u, 14u}) {
    // run,rounds,pmutation,dimsize,initial_dist,distance,size,radius,replicate,seed,...
    const auto field = Fields(runs[run + 1]);
    // The replay takes the run's own seed from column 9, not the sweep's base seed, and the rounds
    // asked for rather than those made.
    const Invocation replay =
        Invoke({"run", "--rounds", field[1], "--pmutation", field[2], "--dimsize", field[3], "--initial-dist", field[4],
                "--distance", field[5], "--size", field[6], "--radius", field[7], "--seed", field[9], "--csv"});
    ASSERT_EQ(replay.exitCode, kExitOk) << replay.err;
    const auto replayed = Lines(replay.out);
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < rounds.size(); ++i) {
      // The comma keeps a run's number from matching longer ones, as 1 would match 14. Cutting the
      // prefix off leaves the columns that `run --csv` prints, which have no run number.
      const std::string prefix = std::to_string(run) + ",";
      if (rounds[i].rfind(prefix, 0) == 0) expected.push_back(rounds[i].substr(prefix.size()));
    }
    ASSERT_EQ(replayed.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(replayed.begin() + 1, replayed.end()), expected);
    EXPECT_EQ(std::stoi(field[10]) + 1, static_cast<int>(expected.size()));
  }
}

TEST(Sweep, ShardsMergedGiveExactlyTheWholeSweep) {
  ScratchDir scratch;
  const auto whole = SweepWith(scratch, "whole", {});
  std::vector<std::string> merge{"merge"};
  for (const char* k : {"3", "1", "2"}) {  // any order of folders
    SweepWith(scratch, std::string("part") + k, {"--shard", std::string(k) + "/3", "--threads", "1"});
    merge.push_back(scratch / (std::string("part") + k));
  }
  const Invocation merged = Invoke(With(merge, {"--out", scratch / "merged"}));
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  EXPECT_EQ(FolderContents(scratch / "merged"), whole);
}

TEST(Sweep, MergeOfMissingShardsSaysSoAndResumeCompletesIt) {
  ScratchDir scratch;
  const auto whole = SweepWith(scratch, "whole", {});
  SweepWith(scratch, "part2", {"--shard", "2/3"});
  const Invocation merged = Invoke({"merge", scratch / "part2", "--out", scratch / "merged"});
  // Shard 2/3 holds 5 of the 16 runs, so 11 are missing. The merge still leaves a folder behind,
  // which the resume below fills up.
  EXPECT_EQ(merged.exitCode, kExitIncomplete);
  EXPECT_NE(merged.err.find("11 of 16 runs are missing"), std::string::npos) << merged.err;
  SweepWith(scratch, "merged", {"--resume"});
  EXPECT_EQ(FolderContents(scratch / "merged"), whole);
}

TEST(Sweep, MergeRefusesFoldersOfOtherSweepsAndRunsTwice) {
  ScratchDir scratch;
  SweepWith(scratch, "a", {"--shard", "1/2"});
  // The two shards complement each other, so no run is held twice and only the differing initial
  // distance can cause the refusal.
  SweepWith(scratch, "other", {"--shard", "2/2", "--initial-dist", "0.5"});
  const Invocation other = Invoke({"merge", scratch / "a", scratch / "other", "--out", scratch / "m1"});
  EXPECT_EQ(other.exitCode, kExitUsage);
  EXPECT_NE(other.err.find("another sweep"), std::string::npos) << other.err;
  const Invocation twice = Invoke({"merge", scratch / "a", scratch / "a", "--out", scratch / "m2"});
  EXPECT_EQ(twice.exitCode, kExitUsage);
  EXPECT_NE(twice.err.find("run 0 is in"), std::string::npos) << twice.err;
  // The scratch folder itself only contains sweep folders and is not one.
  const Invocation noSweep = Invoke({"merge", scratch.Path().string(), "--out", scratch / "m3"});
  EXPECT_EQ(noSweep.exitCode, kExitUsage);
}

// Spellings of 0: minus zero, and decimals too small for a double, whose nearest double is 0.
TEST(Sweep, WritesTheProbabilitiesMinusZeroAndBelowEveryDoubleAsZero) {
  for (const char* zero : {"-0", "1e-400", "-1e-400", "0.000e-9999999999999999999999"}) {
    ScratchDir scratch;
    const Invocation sweep = Invoke(Replacing(CheapSweep(scratch / "out"), "--pmutation", zero + std::string(",0.5")));
    ASSERT_EQ(sweep.exitCode, kExitOk) << zero << sweep.err;
    const auto files = FolderContents(scratch / "out");
    // The value is written as plain 0 whichever spelling was given, so a minus sign or an exponent
    // never reaches the plan or the tables.
    EXPECT_NE(files.at("sweep.txt").find("\npmutation=0,0.5\n"), std::string::npos) << zero;
    EXPECT_EQ(Fields(Lines(files.at("runs.csv"))[1])[2], "0") << zero;
  }
  // Values too large for a double are refused, unlike those too small, which round to 0.
  for (const char* large : {"1e400", "2e99999999999999999999"}) {
    const Invocation run = Invoke({"run", "--pmutation", large});
    EXPECT_EQ(run.exitCode, kExitUsage) << large;
    EXPECT_NE(run.err.find("is not a probability from 0 to 1"), std::string::npos) << run.err;
  }
}

TEST(Sweep, AShardOfAHugeNumberTakesOnlyItsOwnRun) {
  ScratchDir scratch;
  // The count is 2^64 - 1, the largest 64-bit unsigned number. Shards count from 1 and runs from
  // 0, so shard 2 owns run 1. A 64-bit index stepped from 1 by this count would wrap to 0 and
  // never pass the last run.
  const auto files = SweepWith(scratch, "out", {"--shard", "2/18446744073709551615"});
  const auto runs = Lines(files.at("runs.csv"));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(Fields(runs[1])[0], "1");
  EXPECT_NE(files.at("sweep.txt").find("\nshard=2/18446744073709551615\n"), std::string::npos);
}

TEST(Sweep, WithoutASeedPrintsTheBaseSeedThatReproducesIt) {
  ScratchDir scratch;
  // `--out` stands last because each call appends its folder first; the second call then adds the
  // seed.
  std::vector<std::string> args{"sweep", "--rounds", "1", "--distance", "nb", "--replicates", "3", "--out"};
  const Invocation first = Invoke(With(args, {scratch / "first"}));
  ASSERT_EQ(first.exitCode, kExitOk);
  ASSERT_EQ(first.err.rfind("seed: ", 0), 0u) << first.err;
  // Takes the text between "seed: ", 6 characters long, and the line's end: in "seed: 42\n" the
  // newline is at 8, giving 2 characters.
  const std::string seed = first.err.substr(6, first.err.find('\n') - 6);
  const Invocation again = Invoke(With(args, {scratch / "again", "--seed", seed}));
  ASSERT_EQ(again.exitCode, kExitOk);
  EXPECT_EQ(FolderContents(scratch / "again"), FolderContents(scratch / "first"));
}

TEST(Sweep, ImagesHoldEachRunsFinalMapAndChart) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  const Invocation sweep = Invoke({"sweep", "--rounds", "1", "--distance", "nb", "--replicates", "2", "--seed", "5",
                                   "--threads", "2", "--images", "--out", scratch / "out"});
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  for (const char* name :
       {"run-000000-map.png", "run-000000-chart.png", "run-000001-map.png", "run-000001-chart.png"}) {
    const std::string png = ReadText(scratch.Path() / "out" / "images" / name);
    ASSERT_GT(png.size(), 8u) << name;
    // A PNG file opens with an 8-byte signature whose bytes 1 to 3 spell PNG; the size check above
    // makes the substring valid.
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
  }
  // Run 1's pictures are those `run` draws for its seed.
  const std::string seed = Fields(Lines(ReadText(scratch.Path() / "out" / "runs.csv"))[2])[9];
  const Invocation run = Invoke({"run", "--rounds", "1", "--distance", "nb", "--seed", seed, "--map-png",
                                 scratch / "map.png", "--chart-png", scratch / "chart.png"});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  // Comparing bytes requires drawing to be repeatable, and a picture not to depend on the sweep
  // around it or its threads.
  EXPECT_EQ(ReadText(scratch / "map.png"), ReadText(scratch.Path() / "out" / "images" / "run-000001-map.png"));
  EXPECT_EQ(ReadText(scratch / "chart.png"), ReadText(scratch.Path() / "out" / "images" / "run-000001-chart.png"));
}

}  // namespace
}  // namespace quillmere::cli
