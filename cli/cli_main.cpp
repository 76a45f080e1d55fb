// SPDX-License-Identifier: MIT
#include "cli/cli_main.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "experiments/build_info.h"
#include "experiments/files/checked_stream.h"

namespace quillmere::cli {

using namespace experiments;

// The app and its option callbacks live only for this call; the values they read stay in `line`,
// which Main then hands to ExecuteCommand.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                                    std::ostream& err) {
  CLI::App app("Quillmere headless runner: the simulation without the window", "quillmere-cli");
  // A command line without a subcommand is a parse error, so front() after the parse has an
  // element to return.
  app.require_subcommand(1);
  app.set_version_flag("--version", VersionLine(), "Print the version and source revision of this build");
  AddRunCommand(app, line.run);
  AddSweepCommand(app, line.sweep);
  AddMergeCommand(app, line.merge);
  AddStatsCommand(app, line.stats);

  // CLI11 signals version and help by throwing, and both types derive from ParseError: their
  // handlers must come first, or a request for help would be reported as bad usage.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForVersion&) {
    // The stream is checked so that text that could not be written ends in a failure's exit code,
    // not in 0.
    CheckedStream version(out, "standard output");
    version.Write(VersionLine() + "\n");
    return version.Failed() ? Report(err, WriteFailure(version.Failure())) : kExitOk;
  } catch (const CLI::CallForHelp&) {
    // Help of the chosen subcommand, under "quillmere-cli SUBCOMMAND".
    CheckedStream help(out, "standard output");
    help.Write(app.help());
    return help.Failed() ? Report(err, WriteFailure(help.Failure())) : kExitOk;
  } catch (const CLI::ParseError& e) {
    // One line that says what is wrong, and where to read more: the error
    // must not drown in the help text.
    const std::string command =
        app.get_subcommands().empty() ? "quillmere-cli" : "quillmere-cli " + app.get_subcommands().front()->get_name();
    const int exitCode = Report(err, experiments::UsageFailure(e.what()));
    // A bad option after `run` points to 'quillmere-cli run --help'; a missing subcommand points
    // to 'quillmere-cli --help'.
    err << "Run '" << command << " --help' for the options.\n";
    return exitCode;
  }
  line.command = app.get_subcommands().front()->get_name();
  return std::nullopt;
}

// These names must match the ones the Add...Command functions register; any other ends in the
// usage exit code.
int ExecuteCommand(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  if (line.command == "run") return ExecuteRun(line.run, in, out, err);
  if (line.command == "sweep") return ExecuteSweep(line.sweep, in, out, err);
  if (line.command == "merge") return ExecuteMerge(line.merge, out, err);
  if (line.command == "stats") return ExecuteStats(line.stats, in, out, err);
  return kExitUsage;
}

int Main(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine line;
  // A value means the program ends here, even when it is 0 after help; so the optional is tested,
  // not the code in it.
  if (const auto exitCode = ParseCommandLine(argc, argv, line, out, err)) return *exitCode;
  return ExecuteCommand(line, in, out, err);
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  return Main(argc, argv, std::cin, out, err);
}

}  // namespace quillmere::cli
