// SPDX-License-Identifier: MIT
// Every number on the command line is decimal, whatever its leading zeros:
// the option library's own conversion would read 010 as 8 and refuse 09.

#include <gtest/gtest.h>

#include <functional>

#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;

// Checks that numbers with leading zeros are read as decimal, mostly without running anything.
// Each NumberCase pairs a command line with a function that picks one field out of the parsed
// CommandLine and the value expected there; Parsed does the parsing and a single loop compares
// them. Two further tests go through Invoke: one for the refusal of prefixed bases, the other for
// a small sweep whose plan and row count must reflect the same numbers.
struct NumberCase {
  std::vector<std::string> args;
  std::function<std::uint64_t(const CommandLine&)> value;
  std::uint64_t expected;
};

// Parses the arguments as the program would, without running the command. The program name goes in
// before the pointers are taken, since inserting later could move the strings they point into. The
// check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
CommandLine Parsed(std::vector<std::string> args) {
  args.insert(args.begin(), "quillmere-cli");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CommandLine line;
  std::ostringstream out, err;
  EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, out, err), std::nullopt) << err.str();
  return line;
}

TEST(DecimalOptions, EveryNumberOfRunSweepAndStatsIsReadInDecimal) {
  // A sweep is refused without --out. The folder can be one that does not exist, because parsing
  // never creates it.
  const std::string out = "--out=/nonexistent/x";
  // Read as octal, 010 would give 8 and 050 would give 40, while 09 and 08 would not be valid at
  // all. Options that depend on another come with it, such as --correlation-distance with
  // --correlation, or parsing would fail first. Rows that dereference a seed or dimSize pass that
  // option themselves.
  const NumberCase cases[] = {
      {{"run", "--rounds", "010"}, [](const CommandLine& l) { return l.run.settings.maxRounds; }, 10},
      {{"run", "--size", "050"}, [](const CommandLine& l) { return l.run.settings.side; }, 50},
      {{"run", "--radius", "010"}, [](const CommandLine& l) { return l.run.settings.radius; }, 10},
      {{"run", "--seed", "010"}, [](const CommandLine& l) { return *l.run.seed; }, 10},
      {{"run", "--seed", "09"}, [](const CommandLine& l) { return *l.run.seed; }, 9},
      {{"run", "--checkpoint", "cp", "--checkpoint-every", "010"},
       [](const CommandLine& l) { return l.run.checkpointEvery; },
       10},
      {{"run", "--correlation", "c", "--correlation-distance", "010"},
       [](const CommandLine& l) { return l.run.correlationDistance; },
       10},
      {{"run", "--movie", "m.gif", "--fps", "010"}, [](const CommandLine& l) { return l.run.movie.fps; }, 10},
      {{"run", "--movie", "m.gif", "--movie-every", "010"}, [](const CommandLine& l) { return l.run.movie.every; }, 10},
      {{"sweep", out, "--rounds", "010,020"}, [](const CommandLine& l) { return l.sweep.lists.At(0).maxRounds; }, 10},
      {{"sweep", out, "--size", "050,08"},
       [](const CommandLine& l) { return std::stoll(l.sweep.lists.Of("size")[1]); },
       8},
      {{"sweep", out, "--radius", "010"}, [](const CommandLine& l) { return l.sweep.lists.At(0).radius; }, 10},
      {{"sweep", out, "--replicates", "010"}, [](const CommandLine& l) { return l.sweep.replicates; }, 10},
      {{"sweep", out, "--seed", "010"}, [](const CommandLine& l) { return *l.sweep.seed; }, 10},
      {{"sweep", out, "--threads", "010"}, [](const CommandLine& l) { return l.sweep.threads; }, 10},
      {{"sweep", out, "--checkpoint-every", "010"}, [](const CommandLine& l) { return l.sweep.checkpointEvery; }, 10},
      {{"sweep", out, "--correlation", "--correlation-distance", "010"},
       [](const CommandLine& l) { return l.sweep.correlationDistance; },
       10},
      {{"sweep", out, "--movies", "--fps", "010"}, [](const CommandLine& l) { return l.sweep.movie.fps; }, 10},
      {{"sweep", out, "--slurm-script", "s.sh", "--shards", "010"},
       [](const CommandLine& l) { return l.sweep.shards; },
       10},
      {{"stats", "f", "--dimsize", "03"}, [](const CommandLine& l) { return *l.stats.dimSize; }, 3},
      {{"stats", "f", "--correlation", "c", "--correlation-distance", "010"},
       [](const CommandLine& l) { return l.stats.correlationDistance; },
       10},
  };
  for (const NumberCase& c : cases) {
    const CommandLine line = Parsed(c.args);
    EXPECT_EQ(c.value(line), c.expected) << c.args[1] << ' ' << c.args[c.args.size() - 1];
  }
  // A probability stands outside the table because the table's functions return whole numbers,
  // which would cut 0.5 down to 0. Exact comparison is fine, as 0.5 has an exact binary form.
  EXPECT_EQ(Parsed({"run", "--pmutation", "00.50"}).run.settings.pMutation, 0.5);
}

// Other bases are refused in the project's one line, as any other misspelling.
TEST(DecimalOptions, OtherBasesAreRefusedInOneLine) {
  const Invocation seed = Invoke({"run", "--seed", "0x10"});
  EXPECT_EQ(seed.exitCode, kExitUsage);
  // The expected text includes the newline, so nothing may follow the message on its first line. A
  // reader that honoured the prefix would have accepted 0x10 as 16.
  EXPECT_TRUE(seed.err.starts_with("quillmere-cli: error: --seed: '0x10' is not a seed from 0 to 2^64-1\n"))
      << seed.err;
  const Invocation replicates = Invoke({"sweep", "--replicates", "0b11", "--out", "/nonexistent/x"});
  EXPECT_EQ(replicates.exitCode, kExitUsage);
  EXPECT_TRUE(replicates.err.starts_with("quillmere-cli: error: --replicates: '0b11' is not a whole number"))
      << replicates.err;
}

// What a sweep records is what it runs: the plan of 010 replicates is 10.
TEST(DecimalOptions, ASweepRecordsTheNumbersItWasGiven) {
  ScratchDir scratch;
  // The size and the number of rounds are small because this sweep really runs, unlike the parsed
  // cases above.
  const Invocation sweep = Invoke({"sweep", "--seed", "010", "--replicates", "010", "--rounds", "010", "--size", "010",
                                   "--radius", "2", "--progress", "never", "--out", scratch / "out"});
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  const std::string plan = ReadText(scratch / "out/sweep.txt");
  // The newlines on both sides make each match a whole line: without the leading one, size=10
  // would also be found inside dimsize=10, and without the trailing one inside size=100.
  for (const char* line : {"\nseed=10\n", "\nreplicates=10\n", "\nrounds=10\n", "\nsize=10\n"}) {
    EXPECT_NE(plan.find(line), std::string::npos) << line << plan;
  }
  // One header and ten replicates of a single combination make 11 lines. Replicates read as octal
  // would leave 8 rows, so 9 lines.
  EXPECT_EQ(Lines(ReadText(scratch / "out/runs.csv")).size(), 11u);
}

}  // namespace
}  // namespace quillmere::cli
