// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "experiments/outputs/run_images.h"
#include "stats/entropy.h"
#include "stats/run_log.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::With;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

const std::vector<std::string> kCheapRun{"run", "--distance", "nb", "--rounds", "3"};

TEST(RunCommand, PrintsACompleteLogForASeed) {
  const Invocation run = Invoke({"run", "--seed", "1", "--rounds", "2"});
  EXPECT_EQ(run.exitCode, kExitOk);
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0 : 1.3453");
  EXPECT_EQ(lines[1].rfind("1 : ", 0), 0u);
  EXPECT_EQ(lines[3], "Normal End of Job");
}

TEST(RunCommand, WithoutASeedPrintsTheClockSeedThatReplaysTheRun) {
  const Invocation first = Invoke(kCheapRun);
  ASSERT_EQ(first.exitCode, kExitOk);
  ASSERT_EQ(first.err.rfind("seed: ", 0), 0u);
  const std::string seed = first.err.substr(6, first.err.find('\n') - 6);
  const Invocation replay = Invoke(With(kCheapRun, {"--seed", seed}));
  EXPECT_EQ(replay.out, first.out);
}

// Data on stdout has it to itself, so it pipes into another command; the log
// goes to stderr then, unless --quiet.
TEST(RunCommand, DumpedWorldHasStdoutToItselfAndAgreesWithTheLastEntropy) {
  const Invocation run = Invoke(With(kCheapRun, {"--seed", "9", "--dump-world", "-"}));
  ASSERT_EQ(run.exitCode, kExitOk);
  const auto log = Lines(run.err);
  ASSERT_EQ(log.size(), 5u);
  ASSERT_EQ(log[4], "Normal End of Job");
  EXPECT_EQ(run.err, Invoke(With(kCheapRun, {"--seed", "9"})).out);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 50u);
  std::int32_t counts[4] = {};
  for (std::size_t row = 0; row < lines.size(); ++row) {
    ASSERT_EQ(lines[row].size(), 50u);
    for (char digit : lines[row]) {
      ASSERT_TRUE(digit >= '0' && digit <= '3') << digit;
      ++counts[digit - '0'];
    }
  }
  const std::string& lastRound = log[3];
  EXPECT_EQ(lastRound.substr(lastRound.size() - 6), FixedPoint4(EntropyOfCounts(counts, 4, kAgentCount)));
  // As `run --dump-world - | stats -`.
  const Invocation stats = Invoke({"stats", "-"}, run.out);
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  EXPECT_EQ(Fields(Lines(stats.out)[1])[2], lastRound.substr(lastRound.size() - 6));
}

TEST(RunCommand, TheLogGoesWhereTheDataLeavesRoomOrNowhere) {
  struct Case {
    std::vector<std::string> options;
    bool logOnStdout, logOnStderr;
  };
  const Case cases[] = {
      {{}, true, false},
      {{"--csv"}, false, true},
      {{"--dump-world", "-"}, false, true},
      {{"--quiet"}, false, false},
      {{"--quiet", "--csv"}, false, false},
  };
  const std::string log = Invoke(With(kCheapRun, {"--seed", "9"})).out;
  for (const Case& c : cases) {
    const Invocation run = Invoke(With(With(kCheapRun, {"--seed", "9"}), c.options));
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.out.find("Normal End of Job") != std::string::npos, c.logOnStdout) << c.options.size();
    EXPECT_EQ(run.err == log, c.logOnStderr) << run.err;
    if (!c.logOnStderr) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// Every output's place is checked before the run's first round: a missing
// folder, a file for a folder, a folder for a file. Nothing is written then.
TEST(RunCommand, AnOutputThatCannotBeWrittenThereIsRefusedBeforeTheRun) {
  const std::string scratch = ::testing::TempDir() + "unwritable-places";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch + "/folder");
  std::ofstream(scratch + "/file") << "a file, not a folder";
  const std::string missing = scratch + "/missing/out";
  const std::string inAFile = scratch + "/file/out";
  const std::string folder = scratch + "/folder";
  const struct {
    std::vector<std::string> options;
    std::string error;
  } cases[] = {
      {{"--dump-world", missing}, "--dump-world: cannot write '" + missing + "': No such file or directory"},
      {{"--region-sizes", inAFile}, "--region-sizes: cannot write '" + inAFile + "': Not a directory"},
      {{"--correlation", folder}, "--correlation: cannot write '" + folder + "': Is a directory"},
      {{"--map-png", missing}, "--map-png: cannot write '" + missing + "': No such file or directory"},
      {{"--chart-png", missing}, "--chart-png: cannot write '" + missing + "': No such file or directory"},
      {{"--checkpoint", missing}, "--checkpoint: cannot write '" + missing + "': No such file or directory"},
      {{"--checkpoint", missing, "--checkpoint-every", "1"},
       "--checkpoint: cannot write '" + missing + "': No such file or directory"},
      {{"--csv", missing}, "cannot write the table of rounds to '" + missing + "': No such file or directory"},
  };
  std::string noPictures;
  const bool pictures = RunImages::Available(noPictures);
  for (const auto& c : cases) {
    if (!pictures && c.options.front().ends_with("-png")) continue;  // refused as unavailable, before any place
    const Invocation run = Invoke(With(With(kCheapRun, {"--seed", "9"}), c.options));
    EXPECT_EQ(run.exitCode, kExitIoError) << c.error;
    EXPECT_EQ(run.out, "") << c.error;
    EXPECT_EQ(run.err, "quillmere-cli: error: " + c.error + "\n");
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) left.push_back(entry.path());
  EXPECT_EQ(left, (std::vector<std::string>{scratch + "/file", folder})) << "nothing is left behind";
  std::filesystem::remove_all(scratch);
}

struct BadUsage {
  std::vector<std::string> args;
  std::string mentions;  // the option and its accepted values, or the problem
};

void PrintTo(const BadUsage& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class RunCommandErrors : public ::testing::TestWithParam<BadUsage> {};

// The error in one line, then only a hint where to read more.
TEST_P(RunCommandErrors, ExplainInOneLineWithAHintAndExitTwo) {
  const Invocation run = Invoke(GetParam().args);
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_EQ(run.out, "");
  const std::size_t firstEnd = run.err.find('\n');
  const std::string firstLine = run.err.substr(0, firstEnd);
  EXPECT_EQ(firstLine.rfind("quillmere-cli: error: ", 0), 0u) << firstLine;
  EXPECT_NE(firstLine.find(GetParam().mentions), std::string::npos) << firstLine;
  const std::string hint = GetParam().args.empty() ? "Run 'quillmere-cli --help' for the options.\n"
                                                   : "Run 'quillmere-cli run --help' for the options.\n";
  EXPECT_EQ(run.err.substr(firstEnd + 1), hint);
}

INSTANTIATE_TEST_SUITE_P(
    Options, RunCommandErrors,
    ::testing::Values(
        BadUsage{{"run", "--dimsize", "11"}, "--dimsize: '11' is not a whole number of traits from 1 to 10"},
        BadUsage{{"run", "--distance", "9"}, "--distance: '9' is not nb or a whole exponent from 0 to 8"},
        BadUsage{{"run", "--initial-dist", "1.3"}, "--initial-dist: '1.3' is not a trait threshold from 0 to 1"},
        BadUsage{{"run", "--initial-dist", "3:1:3:2"}, "--initial-dist: '3:1:3:2' has shares summing to 9"},
        BadUsage{{"run", "--distance", "0.5"}, "(real exponents are refused"},
        BadUsage{{"run", "--rounds", "0"}, "--rounds: '0' is not a positive whole number"},
        BadUsage{{"run", "--rounds", "ten"}, "--rounds"}, BadUsage{{"run", "--rounds", "3000000000"}, "--rounds"},
        BadUsage{{"run", "--pmutation", "1.5"}, "--pmutation: '1.5' is not a probability from 0 to 1"},
        BadUsage{{"run", "--pmutation", "nan"}, "--pmutation"},
        BadUsage{{"run", "--seed", "-1"}, "--seed: '-1' is not a seed from 0 to 2^64-1"},
        BadUsage{{"run", "--seed", "18446744073709551616"}, "--seed"}, BadUsage{{"run", "--dimsize"}, "--dimsize"},
        BadUsage{{"run", "--frobnicate"}, "--frobnicate"}, BadUsage{{}, "subcommand"}));

// Runs started together (an array of cluster tasks, a loop of background
// jobs) must not share a seed, as seeds of the clock's milliseconds did; the
// milliseconds of a day stay below 2^27, a draw of 64 bits rarely does.
TEST(RunCommand, SeedlessRunsStartedTogetherDrawDistinctSeedsOfSixtyFourBits) {
  std::set<std::uint64_t> seeds;
  bool beyondTheClock = false;
  for (int run = 0; run < 8; ++run) {
    const Invocation drawn = Invoke({"run", "--quiet", "--size", "5", "--rounds", "1"});
    ASSERT_EQ(drawn.exitCode, kExitOk) << drawn.err;
    ASSERT_EQ(drawn.err.rfind("seed: ", 0), 0u) << drawn.err;
    const std::uint64_t seed = std::stoull(drawn.err.substr(6));
    seeds.insert(seed);
    beyondTheClock = beyondTheClock || seed >= (std::uint64_t{1} << 32);
  }
  EXPECT_EQ(seeds.size(), 8u);
  EXPECT_TRUE(beyondTheClock);
}

// A seed of all 64 bits goes through the checkpoint and back.
TEST(RunCommand, TheLargestSeedRoundTripsThroughACheckpoint) {
  const std::string path = ::testing::TempDir() + "largest-seed.cp";
  const std::vector<std::string> part{"run", "--seed", "18446744073709551615", "--size", "11"};
  const Invocation first = Invoke(With(part, {"--rounds", "2", "--checkpoint", path}));
  ASSERT_EQ(first.exitCode, kExitOk) << first.err;
  const Invocation rest = Invoke({"run", "--from", path, "--rounds", "4"});
  ASSERT_EQ(rest.exitCode, kExitOk) << rest.err;
  const std::vector<std::string> all = Lines(Invoke(With(part, {"--rounds", "4"})).out);
  const std::vector<std::string> second = Lines(rest.out);
  ASSERT_GE(all.size(), second.size());
  EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(second.size()), all.end()), second);
  std::remove(path.c_str());
}

// A larger world keeps the window's reach unless told otherwise (a size study
// keeps the interaction range, and a large world stays cheap); a smaller
// side has the largest radius it allows.
TEST(RunCommand, TheDefaultRadiusIsTheWindowsReachOrTheLargestASmallerSideAllows) {
  const std::vector<std::string> large{"run",    "--seed", "3",          "--rounds", "2",
                                       "--size", "60",     "--distance", "0",        "--csv"};
  const std::string byDefault = Invoke(large).out;
  EXPECT_EQ(byDefault, Invoke(With(large, {"--radius", "24"})).out);
  EXPECT_NE(byDefault, Invoke(With(large, {"--radius", "max"})).out);
  const std::vector<std::string> small{"run", "--seed", "3", "--rounds", "2", "--size", "20", "--csv"};
  EXPECT_EQ(Invoke(small).out, Invoke(With(small, {"--radius", "max"})).out);
  EXPECT_EQ(Invoke(small).out, Invoke(With(small, {"--radius", "9"})).out);
}

// A radius too large for the side is refused as an option is, with the hint.
TEST(RunCommand, ARadiusThatDoesNotFitTheSideIsRefusedWithTheHint) {
  const struct {
    std::vector<std::string> args;
    std::string command;
  } cases[] = {{{"run", "--size", "20", "--radius", "10"}, "run"},
               {{"sweep", "--size", "20,50", "--radius", "10", "--out", ::testing::TempDir() + "unmade"}, "sweep"}};
  for (const auto& c : cases) {
    const Invocation refused = Invoke(c.args);
    EXPECT_EQ(refused.exitCode, kExitUsage);
    EXPECT_EQ(refused.err,
              "quillmere-cli: error: --radius: 10 does not fit a side of 20 (rings must stay below half "
              "the side: at most 9)\nRun 'quillmere-cli " +
                  c.command + " --help' for the options.\n");
  }
}

TEST(RunCommand, LargestSeedIsAccepted) {
  EXPECT_EQ(Invoke(With(kCheapRun, {"--seed", "18446744073709551615"})).exitCode, kExitOk);
}

TEST(RunCommand, HelpGoesToStdout) {
  const Invocation help = Invoke({"run", "--help"});
  EXPECT_EQ(help.exitCode, kExitOk);
  EXPECT_NE(help.out.find("--initial-dist"), std::string::npos);
}

TEST(CommandLine, EverySubcommandsHelpShowsItsUsageLine) {
  for (const char* command : {"run", "sweep", "merge"}) {
    const Invocation help = Invoke({command, "--help"});
    EXPECT_EQ(help.exitCode, kExitOk) << command;
    EXPECT_NE(help.out.find(std::string("\nUsage: quillmere-cli ") + command + " [OPTIONS]"), std::string::npos)
        << help.out;
  }
  EXPECT_NE(Invoke({"--help"}).out.find("\nUsage: quillmere-cli [OPTIONS] SUBCOMMAND"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::cli
