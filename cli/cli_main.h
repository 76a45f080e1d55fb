// SPDX-License-Identifier: MIT
#pragma once
// The headless runner: parses the command line and runs the chosen command
// (run, sweep, merge, stats). Exit codes: see exit_codes.h.

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/exit_codes.h"
#include "cli/merge_command.h"
#include "cli/run_command.h"
#include "cli/stats_command.h"
#include "cli/sweep_command.h"

namespace quillmere::cli {

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// The same with standard input given (read for a file option given "-").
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
