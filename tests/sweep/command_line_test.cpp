// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "experiments/build_info.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

// Drives the command line in-process through Invoke and Main, then checks exit codes, standard
// output and standard error, and the files left behind. The run tests repeat one command with a
// fixed seed, with and without --csv, so the two outputs can be compared line by line. Bad usage
// is a table of argument lists, each run by one parameterised test that swaps the word OUT for a
// path in a fresh scratch folder. The last tests call ParseCommandLine directly to inspect the
// parsed options, or check the help and version texts against what a sweep writes in its plan.
TEST(RunCsv, AloneItReplacesTheLogOnStdout) {
  const Invocation run = Invoke({"run", "--distance", "nb", "--rounds", "3", "--seed", "8", "--csv"});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  const auto rows = Lines(run.out);
  const Invocation log = Invoke({"run", "--distance", "nb", "--rounds", "3", "--seed", "8"});
  const auto logLines = Lines(log.out);
  // The sizes agree because the two extra lines cancel out: the table has a header that the log
  // lacks, and the log has a closing line that the table lacks.
  ASSERT_EQ(rows.size(), logLines.size());  // a header, and no closing line
  EXPECT_EQ(rows[0].rfind("round,improved,entropy,entropy4,freq1,", 0), 0u);
  // Round 0 has an empty improved column, since no round precedes it. That is why the comparison
  // below starts at round 1.
  EXPECT_EQ(rows[1].rfind("0,,", 0), 0u);
  // Log line n stands beside table row n + 1 because of the header. The condition round + 1 < size
  // leaves out the log's closing line, which has no row.
  for (std::size_t round = 1; round + 1 < logLines.size(); ++round) {
    const auto fields = Fields(rows[round + 1]);
    // The last two columns are empty here, so the count of 28 also shows that empty trailing
    // fields are still written.
    ASSERT_EQ(fields.size(), 28u);  // ... freq16, the four region columns, then four trait shares
    // The log shows the round, the improved count and entropy4. Field 2, the plain entropy,
    // appears in the table but not in the log.
    EXPECT_EQ(logLines[round], fields[0] + " : " + fields[1] + "  " + fields[3]);
    int agents = 0;
    // Fields 4 to 19 are freq1 to freq16, so strategy n is in field n + 3. Every agent holds
    // exactly one strategy, so the sixteen counts must sum to the whole population.
    for (std::size_t f = 4; f < 20; ++f) agents += std::stoi(fields[f]);
    EXPECT_EQ(agents, 2500);
    // DimSize 2: strategy 3 holds trait 1 alone, 2 trait 2 alone, 4 both; no traits 3 and 4.
    EXPECT_EQ(std::stod(fields[24]), (std::stoi(fields[6]) + std::stoi(fields[7])) / 2500.0);
    EXPECT_EQ(std::stod(fields[25]), (std::stoi(fields[5]) + std::stoi(fields[7])) / 2500.0);
    // Joining the two fields gives an empty string only if both are empty: a trait beyond DimSize
    // has a blank share, not 0.
    EXPECT_EQ(fields[26] + fields[27], "");
  }
}

TEST(RunCsv, ToAFileKeepsTheLogOnStdout) {
  ScratchDir scratch;
  const Invocation run =
      Invoke({"run", "--distance", "nb", "--rounds", "2", "--seed", "8", "--csv", scratch / "rounds.csv"});
  ASSERT_EQ(run.exitCode, kExitOk);
  // The seed is the same in all three invocations. Without it the runs would differ and neither
  // comparison would mean anything.
  EXPECT_EQ(run.out, Invoke({"run", "--distance", "nb", "--rounds", "2", "--seed", "8"}).out);
  EXPECT_EQ(ReadText(scratch / "rounds.csv"),
            Invoke({"run", "--distance", "nb", "--rounds", "2", "--seed", "8", "--csv"}).out);
}

TEST(RunCsv, UnwritableFileExitsOneBeforeTheRun) {
  const Invocation run = Invoke({"run", "--distance", "nb", "--rounds", "2", "--csv", "/nonexistent-dir/r.csv"});
  EXPECT_EQ(run.exitCode, kExitIoError);
  // Empty output shows that the file is opened before the first round: a run already under way
  // would have logged round 0 here.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("/nonexistent-dir/r.csv"), std::string::npos);
}

// Names from outside can neither split an error's one line nor colour it.
TEST(ErrorLines, ShowControlCharactersInNamesEscaped) {
  // The hex escape ends at the bracket, which is no hex digit, so the name holds a real newline
  // and a real escape byte. The expected text below has doubled backslashes because the message
  // must spell them out.
  const Invocation run = Invoke({"run", "--world", "/nonexistent/a\nb\x1b[31m"});
  // An unreadable input world counts as a usage error, unlike the unwritable CSV file above, which
  // gives kExitIoError.
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_EQ(run.err,
            "quillmere-cli: error: cannot read world file '/nonexistent/a\\nb\\x1b[31m': No such file or directory\n");
}

struct BadUsage {
  std::vector<std::string> args;
  std::string mentions;  // in the first line of stderr
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadUsage. Without it a failing case would be shown as raw bytes instead of its arguments.
void PrintTo(const BadUsage& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class SweepCommandErrors : public ::testing::TestWithParam<BadUsage> {};

TEST_P(SweepCommandErrors, ExplainOnStderrAndExitTwoWithoutWritingAnything) {
  ScratchDir scratch;
  std::vector<std::string> args = GetParam().args;
  for (auto& a : args) {
    // Only an argument that is exactly OUT is replaced, so a case has to pass the folder as a
    // separate argument, not as --out=OUT.
    if (a == "OUT") a = scratch / "out";
  }
  const Invocation run = Invoke(args);
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_EQ(run.out, "");
  // If there is no newline, find returns npos and substr takes the whole text, so a message
  // without a line end is still checked.
  const std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_NE(firstLine.find(GetParam().mentions), std::string::npos) << firstLine;
  EXPECT_FALSE(std::filesystem::exists(scratch / "out"));
}

// Supplies a seed and an output folder, so that the options in more are the one thing wrong. Cases
// about an absent --seed or --out must spell out their whole command instead.
std::vector<std::string> Sweep(std::vector<std::string> more) {
  return With({"sweep", "--seed", "1", "--out", "OUT"}, more);
}

// Duplicates are judged by value, so 0.5 and 0.50 clash, and they need not be adjacent, as
// 50,100,50 shows. The shares 3:1:3:2 sum to 3 + 1 + 3 + 2 = 9, one more than the 8 eighths
// required.
INSTANTIATE_TEST_SUITE_P(
    Options, SweepCommandErrors,
    ::testing::Values(
        BadUsage{Sweep({"--rounds", "0"}), "--rounds: '0' is not a positive whole number"},
        BadUsage{Sweep({"--rounds", "50,,100"}), "--rounds: '50,,100' has an empty entry"},
        BadUsage{Sweep({"--rounds", "50,"}), "has an empty entry"},
        BadUsage{Sweep({"--rounds", "50,100,50"}), "--rounds: '50' is listed twice"},
        BadUsage{Sweep({"--rounds", "50 100"}), "--rounds"},
        BadUsage{Sweep({"--pmutation", "0.1,1.5"}), "--pmutation: '1.5' is not a probability from 0 to 1"},
        BadUsage{Sweep({"--pmutation", "0.5,0.50"}), "'0.50' is listed twice"},
        BadUsage{Sweep({"--dimsize", "1,0"}), "--dimsize: '0' is not a whole number of traits from 1 to 10"},
        BadUsage{Sweep({"--initial-dist", "0.4,3:1:3:2"}), "'3:1:3:2' has shares summing to 9 eighths, not 8"},
        BadUsage{Sweep({"--distance", "nb,nb"}), "'nb' is listed twice"},
        BadUsage{Sweep({"--distance", "9"}), "--distance: '9' is not nb or a whole exponent from 0 to 8"},
        BadUsage{Sweep({"--replicates", "0"}), "--replicates: '0' is not a whole number from 1 to 1000000"},
        BadUsage{Sweep({"--threads", "0"}), "--threads: '0' is not a whole number from 1 to 1024"},
        BadUsage{Sweep({"--threads", "two"}), "--threads"},
        BadUsage{Sweep({"--shard", "0/3"}), "--shard: '0/3' is not K/N with 1 <= K <= N"},
        BadUsage{Sweep({"--shard", "4/3"}), "is not K/N"}, BadUsage{Sweep({"--progress", "sometimes"}), "--progress"},
        BadUsage{Sweep({"--seed", "-5"}), "--seed: '-5' is not a seed from 0 to 2^64-1"},
        BadUsage{Sweep({"--world"}), "--world"},
        BadUsage{{"sweep", "--shard", "1/2", "--out", "OUT"}, "--shard requires --seed"},
        BadUsage{{"sweep", "--seed", "1"}, "--out is required"}, BadUsage{Sweep({"--frobnicate"}), "--frobnicate"},
        BadUsage{{"merge", "--out", "OUT"}, "folders is required"}, BadUsage{{"merge", "a"}, "--out is required"},
        BadUsage{{"run", "--csv", "-", "--dump-world", "-"}, "cannot both write to standard output"},
        BadUsage{{"sweep", "--seed", "1", "--out", ""}, "--out: the name is empty"},
        BadUsage{Sweep({"--world", ""}), "--world: the name is empty"},
        BadUsage{{"merge", "OUT", "--out", ""}, "--out: the name is empty"},
        BadUsage{{"merge", "", "--out", "OUT"}, "folders: the name is empty"},
        BadUsage{{"run", "--dump-world", ""}, "--dump-world: the name is empty"},
        BadUsage{{"run", "--map-png", ""}, "--map-png: the name is empty"},
        BadUsage{{"run", "--world", ""}, "--world: the name is empty"}, BadUsage{{"run", "--world"}, "--world"},
        // Options that mean nothing without the one they qualify.
        BadUsage{{"run", "--measure-every-round"}, "--measure-every-round requires --region-sizes or --correlation"},
        BadUsage{{"run", "--correlation-distance", "3"}, "--correlation-distance requires --correlation"},
        BadUsage{{"stats", "w.txt", "--correlation-distance", "3"}, "--correlation-distance requires --correlation"}));

TEST(CommandLine, ParsingRunsNothing) {
  CommandLine line;
  std::ostringstream out, err;
  const char* argv[] = {"quillmere-cli", "sweep", "--rounds", "50,500", "--dimsize", "4,1", "--out", "/nonexistent/x"};
  // The count 8 must match the entries of argv and be changed with them. An empty optional means
  // that parsing produced no exit code of its own and the command is ready to run.
  EXPECT_EQ(ParseCommandLine(8, argv, line, out, err), std::nullopt);
  EXPECT_EQ(line.command, "sweep");
  EXPECT_EQ(line.sweep.lists.Of("rounds"), (std::vector<std::string>{"50", "500"}));
  // The entries keep the order in which they were typed; 4,1 is not sorted.
  EXPECT_EQ(line.sweep.lists.Of("dimsize"), (std::vector<std::string>{"4", "1"}));
  // An option that was not given still has a list, holding its single default value.
  EXPECT_EQ(line.sweep.lists.Of("pmutation"), (std::vector<std::string>{"0.5"}));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/x"));
}

TEST(CommandLine, HelpListsTheNewCommands) {
  const Invocation help = Invoke({"--help"});
  EXPECT_EQ(help.exitCode, kExitOk);
  EXPECT_NE(help.out.find("sweep"), std::string::npos);
  EXPECT_NE(help.out.find("merge"), std::string::npos);
  // --out is otherwise required for a sweep, yet asking for help without it must still print the
  // options on standard output.
  EXPECT_NE(Invoke({"sweep", "--help"}).out.find("--replicates"), std::string::npos);
}

// The version and revision of the build, on stdout, whatever else is asked;
// a sweep's plan records them as the program that began it.
TEST(CommandLine, VersionSaysTheBuildAndASweepRecordsIt) {
  const std::string line = "quillmere " + ProgramVersion() + " (revision " + SourceRevision() + ")\n";
  EXPECT_EQ(SourceRevision().empty(), false);
  // The first element spells out its type so that the list's element type can be deduced; the bare
  // braces after it then convert to the same type.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"--version", "run"}}) {
    const Invocation version = Invoke(args);
    EXPECT_EQ(version.exitCode, kExitOk);
    EXPECT_EQ(version.out, line);
    EXPECT_EQ(version.err, "");
  }
  ScratchDir scratch;
  ASSERT_EQ(Invoke({"sweep", "--rounds", "1", "--seed", "1", "--progress", "never", "--out", scratch / "out"}).exitCode,
            kExitOk);
  // substr(10) drops "quillmere " (nine letters and a space) and keeps the closing newline, so the
  // plan's version line must match to its very end.
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nversion=" + line.substr(10)), std::string::npos)
      << ReadText(scratch / "out/sweep.txt");
}

}  // namespace
}  // namespace quillmere::cli
