#pragma once
// The headless runner: parses the command line and runs the chosen command.
// Exit codes: 0 success, 1 a file could not be written, 2 bad usage (also a
// malformed input file), 3 a merge that lacks runs of the sweep, 4 an output
// folder that another process is using.
// Commands: run, sweep, merge, stats.

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/merge_command.h"
#include "cli/run_command.h"
#include "cli/stats_command.h"
#include "cli/sweep_command.h"

namespace quillmere::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBusy = 4;

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// The same with standard input given (`stats -` reads it).
int Main(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

// Main in two steps, so the parser can be exercised without running anything.
struct CommandLine {
  std::string command;  // the chosen subcommand
  RunOptions run;
  SweepOptions sweep;
  MergeOptions merge;
  StatsOptions stats;
};

// Fills `line` from argv. Returns the exit code when the program ends here
// (help shown, or bad usage explained on err), nothing when line.command is to run.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                                    std::ostream& err);

int ExecuteCommand(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
