// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "stats/entropy.h"
#include "stats/run_log.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::With;

// Runs the command line in-process through Invoke and judges it by what a shell would see: exit
// code, stdout and stderr. Lines and Fields cut captured text into rows and cells, and kCheapRun
// is the short run that many tests extend with With. Tests that compare two runs give both the
// same seed, since equal output is expected only then. The later tests cover where the log goes
// when data takes stdout, the wording of usage errors, and the help texts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits on commas alone, with no notion of quotes. A trailing comma adds no empty last field:
// "a,b," gives two fields, and an empty row gives none.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Carries no seed, so a test that needs a repeatable run has to add --seed itself.
const std::vector<std::string> kCheapRun{"run", "--distance", "nb", "--rounds", "3"};

TEST(RunCommand, PrintsACompleteLogForASeed) {
  const Invocation run = Invoke({"run", "--seed", "1", "--rounds", "2"});
  EXPECT_EQ(run.exitCode, kExitOk);
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  // Two rounds give four lines: the starting state as round 0, rounds 1 and 2, and the closing
  // line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0 : 1.3453");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[1].rfind("1 : ", 0), 0u);
  EXPECT_EQ(lines[3], "Normal End of Job");
}

TEST(RunCommand, WithoutASeedPrintsTheClockSeedThatReplaysTheRun) {
  const Invocation first = Invoke(kCheapRun);
  ASSERT_EQ(first.exitCode, kExitOk);
  ASSERT_EQ(first.err.rfind("seed: ", 0), 0u);
  // "seed: " is six characters long, so the digits start at index 6 and run to the newline. For
  // "seed: 42\n" the newline is at 8, and 8 - 6 takes the two digits.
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
  // Rounds 0 to 3 and the closing line make five, which puts the last round at log[3].
  ASSERT_EQ(log.size(), 5u);
  ASSERT_EQ(log[4], "Normal End of Job");
  // Dumping the world may move the log to stderr but must not change a character of it, so the
  // same seed without the dump serves as the reference.
  EXPECT_EQ(run.err, Invoke(With(kCheapRun, {"--seed", "9"})).out);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 50u);
  std::int32_t counts[4] = {};
  for (std::size_t row = 0; row < lines.size(); ++row) {
    ASSERT_EQ(lines[row].size(), 50u);
    for (char digit : lines[row]) {
      // The digit becomes an index into the four counts, so a character outside 0 to 3 has to end
      // the test before the increment.
      ASSERT_TRUE(digit >= '0' && digit <= '3') << digit;
      ++counts[digit - '0'];
    }
  }
  const std::string& lastRound = log[3];
  // Four strategies bound the entropy by ln 4, about 1.3863, so its text has one digit, the point
  // and four decimals: six characters.
  EXPECT_EQ(lastRound.substr(lastRound.size() - 6), FixedPoint4(EntropyOfCounts(counts, 4, kAgentCount)));
  // As `run --dump-world - | stats -`.
  const Invocation stats = Invoke({"stats", "-"}, run.out);
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  // The second output line holds the figures and its third field the entropy, which must match the
  // log's text exactly.
  EXPECT_EQ(Fields(Lines(stats.out)[1])[2], lastRound.substr(lastRound.size() - 6));
}

TEST(RunCommand, TheLogGoesWhereTheDataLeavesRoomOrNowhere) {
  struct Case {
    std::vector<std::string> options;
    bool logOnStdout, logOnStderr;
  };
  // Each row pairs extra options with the stream that should carry the log. The --quiet rows
  // expect it on neither, even when --csv is given too.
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
    // Differing from the full log would also be true of a partial one, so a case without a log on
    // stderr must leave it empty.
    if (!c.logOnStderr) {
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST(RunCommand, UnwritableWorldFileFailsAfterACompleteLog) {
  const Invocation run = Invoke(With(kCheapRun, {"--seed", "9", "--dump-world", "/nonexistent-dir/world.txt"}));
  EXPECT_EQ(run.exitCode, kExitIoError);
  // The run itself finishes and prints its closing line; only the exit code and the path on stderr
  // tell that the world was not written.
  EXPECT_EQ(Lines(run.out).back(), "Normal End of Job");
  EXPECT_NE(run.err.find("/nonexistent-dir/world.txt"), std::string::npos);
}

struct BadUsage {
  std::vector<std::string> args;
  std::string mentions;  // the option and its accepted values, or the problem
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadUsage. Without it a failing parameter would be shown as raw bytes.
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
  // With no arguments there is no subcommand to point to, so the hint names the general help. The
  // other cases all start with "run".
  const std::string hint = GetParam().args.empty() ? "Run 'quillmere-cli --help' for the options.\n"
                                                   : "Run 'quillmere-cli run --help' for the options.\n";
  // Compares everything after the first newline, so a second error line or a full usage text fails
  // here.
  EXPECT_EQ(run.err.substr(firstEnd + 1), hint);
}

// Several values sit just outside a limit: the shares 3:1:3:2 sum to 9, 18446744073709551616 is
// 2^64, one more than the largest seed, and 3000000000 exceeds the 32-bit signed maximum of
// 2147483647.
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

// 2^64 - 1 is the upper end of the seed range; the next number up is among the refused arguments
// above.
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
    // The leading newline requires the usage text to begin a line of its own.
    EXPECT_NE(help.out.find(std::string("\nUsage: quillmere-cli ") + command + " [OPTIONS]"), std::string::npos)
        << help.out;
  }
  EXPECT_NE(Invoke({"--help"}).out.find("\nUsage: quillmere-cli [OPTIONS] SUBCOMMAND"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::cli
