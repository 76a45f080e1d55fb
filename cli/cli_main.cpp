#include "cli/cli_main.h"

#include <CLI/CLI.hpp>

#include "cli/run_command.h"

namespace quillmere::cli {

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Quillmere headless runner: the simulation without the window", "quillmere-cli");
  app.require_subcommand(1);
  RunOptions runOptions;
  AddRunCommand(app, runOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help(app.get_subcommands().empty() ? "" : app.get_subcommands().front()->get_name());
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    const CLI::App* failed = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
    err << "quillmere-cli: error: " << e.what() << '\n' << failed->help();
    return kExitUsage;
  }

  if (app.got_subcommand("run")) return ExecuteRun(runOptions, out, err);
  return kExitUsage;
}

}  // namespace quillmere::cli
