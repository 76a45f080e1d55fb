#include "cli/run_command.h"

#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/exit_codes.h"
#include "cli/stop_signals.h"
#include "dynamics/score_kernel.h"
#include "experiments/run_assembly.h"
#include "experiments/run_movie.h"
#include "experiments/run_outputs.h"
#include "experiments/run_progress.h"
#include "experiments/world_file.h"

namespace quillmere::cli {

using namespace experiments;

void AddRunCommand(CLI::App& app, RunOptions& options) {
  CLI::App* run = app.add_subcommand("run", "One run; prints its log");
  AddSettingsOptions(*run, options.settings);
  run->add_option("--seed", options.seed, "Generator seed, 0 to 2^64-1 (default: time of day in ms)")
      ->check(WholeNumberValidator(0, std::numeric_limits<std::uint64_t>::max(), "a seed from 0 to 2^64-1"));
  run->add_option("--dump-world", options.dumpWorldPath,
                  "Write the final population to FILE ('-': stdout, the log then to stderr)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--map-png", options.images.map,
                  "Write the final map to FILE as PNG (400 x 400 for side 50; cells shrink to keep larger sides "
                  "near 1000 pixels)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--chart-png", options.images.chart, "Write the final chart (220 x 350) to FILE as PNG")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--world", options.worldPath,
                  "Start from this population (--dump-world form) instead of a random one")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--csv", options.csvPath,
                  "Write the table of rounds to FILE; alone: to stdout, the log then to stderr")
      ->type_name("[FILE]")
      ->expected(0, 1)
      ->default_str("-")
      ->check(NonEmptyNameValidator());
  CLI::Option* movie = run->add_option("--movie", options.movie.path,
                                       "Write a movie of the map and chart to FILE (.mp4, .webm, .gif, .mkv)")
                           ->type_name("FILE")
                           ->check(NonEmptyNameValidator());
  AddMovieTimingOptions(*run, options.movie, movie);
  run->add_flag("--quiet", options.quiet, "Print no log");
  run->add_option("--progress", options.progress,
                  "Progress on stderr: auto (worlds of 100000 agents or more, on a terminal), always, never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  run->parse_complete_callback([run, &options] { options.sizeGiven = run->count("--size") > 0; });
}

int ExecuteRun(const RunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.csvPath == "-" && options.dumpWorldPath == "-") {
    return Report(err, UsageFailure("--csv and --dump-world cannot both write to stdout"));
  }
  if (std::string why; options.images.Any() && !RunImages::Available(why)) {
    return Report(err,
                  UsageFailure(std::string(options.images.map.empty() ? "--chart-png" : "--map-png") + ": " + why));
  }
  MovieRequest movieRequest;
  if (!options.movie.path.empty()) {
    if (const Status checked = CheckMovieFile("--movie", options.movie, movieRequest); !checked.Ok()) {
      return Report(err, checked.Why());
    }
  }
  Settings resolved = options.settings;
  auto start = std::make_unique<TWorld>();
  if (!options.worldPath.empty()) {
    // The file gives the side, unless --size does, which it must then match.
    const int side = options.sizeGiven ? resolved.side : 0;
    if (const Status loaded = LoadWorldFile(options.worldPath, DimSizeOf(resolved), *start, side); !loaded.Ok()) {
      return Report(err, loaded.Why());
    }
    resolved.side = start->Side();
  }
  if (const std::string complaint = CheckRadiiFitSides({resolved.radius}, {resolved.side}); !complaint.empty()) {
    return Report(err, UsageFailure(complaint));
  }
  if (!options.dumpWorldPath.empty() && DimSizeOf(resolved) > kLargestFileDimSize) {
    return Report(
        err, UsageFailure(std::string("--dump-world: ") + kNoFileForDimSize + std::to_string(DimSizeOf(resolved))));
  }
  CheckedStream standardOutput(out, "standard output");
  CheckedStream standardError(err, "standard error");
  auto table = std::make_unique<RoundsTableFile>(options.csvPath, standardOutput, DimSizeOf(resolved));
  if (!options.csvPath.empty()) {
    if (const Status opened = table->Open(); !opened.Ok()) return Report(err, opened.Why());
  }
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    seed = TimeOfDayClock().Read();
    err << "seed: " << seed << '\n';
  }
  AssembledRun run(resolved, seed);
  if (const std::uint64_t bytes = ScoreKernel::FieldBytesFor(resolved.side, FixedSettings(resolved).DimSize());
      bytes > ScoreKernel::kFieldsBudget) {
    err << kProgramName << ": note: every trial walks its rings (slow): their sums would need " << (bytes >> 20)
        << " MiB\n";
  }
  const Model& model = run.Population();
  RunProgress progress(err, RunProgressMode(options.progress, std::int64_t{resolved.side} * resolved.side, err));
  // The order of the outputs is the order of their complaints.
  if (!options.dumpWorldPath.empty()) {
    run.Output(std::make_unique<WorldDump>(model, options.dumpWorldPath, standardOutput));
  }
  if (!options.csvPath.empty()) run.Output(std::move(table));
  if (options.images.Any()) run.Output(std::make_unique<RunImages>(model, options.images));
  // Standard output is checked at the end through its log, whatever else was
  // written to it; data on stdout keeps it to itself, the log going to stderr.
  auto& log = static_cast<StreamLog&>(run.Output(std::make_unique<StreamLog>(standardOutput)));
  const bool dataOnStdout = options.csvPath == "-" || options.dumpWorldPath == "-";
  if (!options.quiet && dataOnStdout) {
    run.Log(static_cast<StreamLog&>(run.Output(std::make_unique<StreamLog>(standardError))));
  } else if (!options.quiet) {
    run.Log(log);
  }
  run.Observe(progress);
  if (!options.movie.path.empty()) run.Output(std::make_unique<RunMovieFile>(model, movieRequest));
  if (!options.worldPath.empty()) run.StartFrom(start.get());
  StopSignals signals;
  run.StopWhen(&signals.Flag());
  const RunResult result = run.Execute();
  const std::vector<Failure> failures = run.Finish(result);
  for (const Failure& failure : failures) Report(err, failure);
  if (result.stopReasons & kStopInterrupted) {
    err << kProgramName << ": interrupted after round " << result.rounds << '\n';
    return ExitCodeOfSignal(signals.Caught());
  }
  return failures.empty() ? kExitOk : kExitIoError;
}

}  // namespace quillmere::cli
