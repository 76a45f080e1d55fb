// SPDX-License-Identifier: MIT
#include "cli/run_command.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/exit_codes.h"
#include "cli/slurm_script.h"
#include "cli/stop_signals.h"
#include "dynamics/score_kernel.h"
#include "experiments/files/distinct_outputs.h"
#include "experiments/files/file_output.h"
#include "experiments/files/stream_text.h"
#include "experiments/files/world_file.h"
#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/run_checkpoints.h"
#include "experiments/outputs/run_measures.h"
#include "experiments/outputs/run_movie.h"
#include "experiments/outputs/run_outputs.h"
#include "experiments/outputs/run_progress.h"
#include "experiments/settings/entropy_seed.h"
#include "experiments/settings/setting_changes.h"
#include "model/checkpoint_file.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// What a run from a checkpoint cannot take: its settings, seed and population
// are the checkpoint's, and its pictures and movie would lack the earlier rounds.
constexpr const char* kChangesARun[] = {"--pmutation", "--dimsize", "--initial-dist", "--distance",
                                        "--size",      "--radius",  "--seed",         "--world"};
constexpr const char* kPicturesOfARun[] = {"--map-png", "--chart-png", "--movie"};

// More than any checkpoint holds: the population of the largest side at the
// most bits per agent, and room for its header.
constexpr std::size_t kLargestCheckpoint =
    std::size_t{kMaxSide} * kMaxSide * kLargestDimSize / 8 + std::size_t{64} * 1024;

// The checkpoint of a file, or of standard input for "-"; a refusal names it.
std::optional<std::string> ReadCheckpoint(const std::string& path, std::istream& in, CheckpointContents& from) {
  if (path != "-") return ReadCheckpointFile(path, from);
  std::string bytes;
  // The bound is one byte above the limit, so that the size check below can tell an input of
  // exactly kLargestCheckpoint bytes, which goes on to be decoded, from a longer one, without
  // taking in all of an endless stream.
  if (const Status read = ReadStreamText(in, kLargestCheckpoint + 1, "standard input", bytes); !read.Ok()) {
    return read.Why().message;
  }
  if (bytes.size() > kLargestCheckpoint) return "checkpoint on standard input: too large to be a checkpoint";
  if (auto reason = DecodeCheckpoint(bytes, from)) return "checkpoint on standard input: " + *reason;
  return std::nullopt;
}

// Every file the run will write, checked before its first round, so that a
// long run never ends to find its folder missing (the table of --csv is
// opened then, too).
Status CheckOutputPlaces(const RunOptions& options) {
  const std::pair<const char*, const std::string&> outputs[] = {
      {"--dump-world", options.dumpWorldPath},     {"--map-png", options.images.map},
      {"--chart-png", options.images.chart},       {"--movie", options.movie.path},
      {"--region-sizes", options.regionSizesPath}, {"--correlation", options.correlationPath},
      {"--checkpoint", options.checkpointPath}};
  for (const auto& [option, path] : outputs) {
    if (path.empty() || path == "-") continue;  // standard output, where the option takes it
    if (const int errnum = CheckWritable(path); errnum != 0) {
      return WriteFailure(std::string(option) + ": " + CannotWrite(path, errnum));
    }
  }
  return {};
}

// The checkpoint of --from, and the settings of the run going on from it.
Status ReadFrom(const RunOptions& options, std::istream& in, CheckpointContents& from, Settings& settings) {
  // Both refusals come before the checkpoint is read, so a refused option costs no reading of a
  // file or of standard input. Only the first name is reported, in the order of kChangesARun
  // rather than of the command line: with --seed 7 --size 40 the message names --size.
  if (!options.changesGiven.empty()) {
    return UsageFailure("--from: a run going on from a checkpoint takes its settings, seed and population; " +
                        options.changesGiven.front() + " is refused");
  }
  if (!options.picturesGiven.empty()) {
    return UsageFailure("--from: " + options.picturesGiven.front() +
                        " is refused: pictures and movies of a run going on from a checkpoint would lack its first "
                        "rounds");
  }
  if (const auto reason = ReadCheckpoint(options.fromPath, in, from)) return UsageFailure("--from: " + *reason);
  // The settings are replaced whole by those that follow from the checkpoint. The round limit is
  // passed only when --rounds was given; otherwise options.settings.maxRounds holds just its
  // default, which would pass for a request and displace the checkpoint's own limit.
  settings = ContinuationSettings(from.checkpoint,
                                  options.roundsGiven ? std::optional(options.settings.maxRounds) : std::nullopt);
  if (const auto problem = ContinuationProblem(from.checkpoint, settings)) {
    return UsageFailure("--from: " + *problem);
  }
  return {};
}

}  // namespace

// Registers the options by binding them to fields of `options`, which CLI11 fills while parsing.
// The callback at the end keeps a reference to it as well, so `options` must live until parsing is
// done, and it should be fresh, since the callback appends to its lists of refused names.
void AddRunCommand(CLI::App& app, RunOptions& options) {
  CLI::App* run = app.add_subcommand("run", "One run; prints its log");
  AddSettingsOptions(*run, options.settings);
  AddWholeNumberOption(*run, "--seed", options.seed, 0, std::numeric_limits<std::uint64_t>::max(),
                       "a seed from 0 to 2^64-1",
                       "Generator seed, 0 to 2^64-1 (default: 64 bits of the system's entropy, printed)");
  run->add_option("--dump-world", options.dumpWorldPath,
                  "Write the final population to FILE ('-': stdout, the log then to stderr)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--map-png", options.images.map,
                  "Write the final map to FILE as PNG (400 x 400 for side 50; cells shrink to keep larger sides "
                  "near 1000 pixels; '-': stdout)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--chart-png", options.images.chart, "Write the final chart (220 x 350) to FILE as PNG ('-': stdout)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--world", options.worldPath,
                  "Start from this population (--dump-world form; '-': standard input) instead of a random one")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  // The file name is optional. A bare --csv takes the "-" of default_str and so means standard
  // output, while without the option csvPath stays empty and ExecuteRun opens no table.
  run->add_option("--csv", options.csvPath,
                  "Write the table of rounds to FILE; alone: to stdout, the log then to stderr")
      ->type_name("[FILE]")
      ->expected(0, 1)
      ->default_str("-")
      ->check(NonEmptyNameValidator());
  CLI::Option* movie = run->add_option("--movie", options.movie.path,
                                       "Write a movie of the map and chart to FILE (.mp4, .webm, .gif, .mkv)")
                           ->type_name("FILE")
                           ->check(NonEmptyNameValidator())
                           ->check(NoStandardStreamValidator("a movie is encoded into a file; give a file name"));
  AddMovieTimingOptions(*run, options.movie, movie);
  run->add_flag("--quiet", options.quiet, "Print no log");
  run->add_option(
         "--region-sizes", options.regionSizesPath,
         "Write the final population's regions by strategy and size to FILE (round,strategy,region_size,count; '-': "
         "stdout)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--correlation", options.correlationPath,
                  "Write the final population's spatial correlation, distances 1 to --correlation-distance, to FILE "
                  "(round,separation,same_strategy,trait_overlap,census_share,correlation_length; '-': stdout)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  AddCorrelationDistanceOption(*run, options.correlationDistance);
  run->add_flag("--measure-every-round", options.measureEveryRound,
                "With --region-sizes or --correlation: measure round 0 and every round, not only the last");
  CLI::Option* checkpoint =
      run->add_option("--checkpoint", options.checkpointPath,
                      "Write the run's exact state to FILE when it ends (an interrupted run's: its last whole round)")
          ->type_name("FILE")
          ->check(NonEmptyNameValidator())
          ->check(NoStandardStreamValidator("a checkpoint replaces its file whole at every write; give a file name"));
  AddWholeNumberOption(*run, "--checkpoint-every", options.checkpointEvery, 1, std::numeric_limits<std::int32_t>::max(),
                       "a whole number from 1 to 2147483647", "Also write the checkpoint after every N-th round")
      ->needs(checkpoint);
  run->add_option("--from", options.fromPath,
                  "Go on with the run of a checkpoint, exactly as if it had never stopped (--rounds: its limit "
                  "counted from round 1; default the checkpoint's; '-': standard input)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  run->add_option("--change", options.changes,
                  "After round R (0: before the first), set SETTING to VALUE for the rounds after it; repeatable. "
                  "The settings that may change between rounds: " +
                      ChangeableSettings())
      ->type_name("R:SETTING=VALUE")
      ->check(CLI::Validator(
          [](std::string& text) {
            // Parses only to refuse a malformed change while the command line is being read; the
            // parsed value is dropped. ReadChanges reads the same text again later and relies on
            // it having passed here.
            ScheduledChange change;
            return ReadChange(text, change);
          },
          "", "--change"));
  run->add_option("--progress", options.progress,
                  "Progress on stderr: auto (worlds of 100000 agents or more, on a terminal), always, never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  run->get_option("--correlation-distance")->needs(run->get_option("--correlation"));
  run->parse_complete_callback([run, &options] {
    // Either measure will do, which needs() cannot say.
    if (run->count("--measure-every-round") > 0 && run->count("--region-sizes") + run->count("--correlation") == 0) {
      throw CLI::RequiresError("--measure-every-round", "--region-sizes or --correlation");
    }
    // Counts, not values, tell whether an option was given: --rounds with a value equal to the
    // default still has to override a checkpoint's limit, and --size equal to the default must
    // still be matched by a --world file.
    options.sizeGiven = run->count("--size") > 0;
    options.roundsGiven = run->count("--rounds") > 0;
    for (const char* name : kChangesARun) {
      if (run->count(name) > 0) options.changesGiven.emplace_back(name);
    }
    for (const char* name : kPicturesOfARun) {
      if (run->count(name) > 0) options.picturesGiven.emplace_back(name);
    }
  });
}

// The changes of --change, checked against one another and against the
// checkpoint a run goes on from.
Status ReadChanges(const RunOptions& options, const CheckpointContents* from, std::vector<ScheduledChange>& changes) {
  for (const std::string& text : options.changes) {
    ScheduledChange change;
    // The result is not looked at because the --change validator has already accepted this text at
    // parse time. A caller that fills options.changes in another way has to validate it first.
    ReadChange(text, change);
    for (const ScheduledChange& other : changes) {
      if (other.afterRound == change.afterRound && other.setting == change.setting) {
        return UsageFailure("--change: " + change.setting + " is changed twice after round " +
                            std::to_string(change.afterRound));
      }
    }
    // A change after the checkpoint's own round is still in time: for a checkpoint of round 40, a
    // change after 39 is refused, while one after 40 applies from round 41 on.
    if (from != nullptr && change.afterRound < from->checkpoint.round) {
      return UsageFailure("--change: round " + std::to_string(change.afterRound) + " lies before the checkpoint's (" +
                          std::to_string(from->checkpoint.round) + ")");
    }
    changes.push_back(change);
  }
  return {};
}

// Works in three stages: it settles the input, settings and output places, then assembles the run
// with its outputs, then executes it and turns the result into an exit code. Refusals return early
// from the first two stages, so that no round is computed for a command already known to fail.
int ExecuteRun(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  // This list serves twice: to find two options that name the same output, and further down to see
  // whether any data goes to standard output. An option that can write to stdout belongs in it, or
  // the log could mix with its data.
  const std::vector<OutputName> outputs{{"--dump-world", options.dumpWorldPath},
                                        {"--map-png", options.images.map},
                                        {"--chart-png", options.images.chart},
                                        {"--csv", options.csvPath},
                                        {"--movie", options.movie.path},
                                        {"--region-sizes", options.regionSizesPath},
                                        {"--correlation", options.correlationPath},
                                        {"--checkpoint", options.checkpointPath}};
  if (const std::string twice = CheckDistinctOutputs(outputs); !twice.empty()) return Report(err, UsageFailure(twice));
  // A run from a checkpoint refuses pictures before a build without them says it has none.
  Settings resolved = options.settings;
  auto from = std::make_unique<CheckpointContents>();
  if (!options.fromPath.empty()) {
    if (const Status read = ReadFrom(options, in, *from, resolved); !read.Ok()) return Report(err, read.Why());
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
  auto start = std::make_unique<TWorld>();
  if (!options.worldPath.empty()) {
    // The file gives the side, unless --size does, which it must then match.
    const int side = options.sizeGiven ? resolved.side : 0;
    if (const Status loaded = LoadWorldInput(options.worldPath, in, DimSizeOf(resolved), *start, side); !loaded.Ok()) {
      return Report(err, loaded.Why());
    }
    // From here on the side is the loaded world's. This has to happen before the radius is
    // resolved and the combination checked below, since both must see the side the run will really
    // have.
    resolved.side = start->Side();
  }
  resolved = WithRadiusResolved(resolved);
  if (const auto problem = CheckCombination(resolved)) {
    return ReportRefusedOption(err, UsageFailure("--" + problem->Line()), "run");
  }
  if (!options.dumpWorldPath.empty() && DimSizeOf(resolved) > kLargestFileDimSize) {
    return Report(
        err, UsageFailure(std::string("--dump-world: ") + kNoFileForDimSize + std::to_string(DimSizeOf(resolved))));
  }
  if (const Status placed = CheckOutputPlaces(options); !placed.Ok()) return Report(err, placed.Why());
  CheckedStream standardOutput(out, "standard output");
  CheckedStream standardError(err, "standard error");
  std::vector<ScheduledChange> changes;
  const CheckpointContents* goingOn = options.fromPath.empty() ? nullptr : from.get();
  if (const Status read = ReadChanges(options, goingOn, changes); !read.Ok()) return Report(err, read.Why());
  // The table's axes are those that change in the run's whole history, so the checkpoint's earlier
  // changes are joined with the new ones here. Only the new ones are passed to Schedule further
  // down.
  std::vector<ScheduledChange> everyChange = goingOn ? goingOn->checkpoint.changes : std::vector<ScheduledChange>{};
  everyChange.insert(everyChange.end(), changes.begin(), changes.end());
  auto table =
      std::make_unique<RoundsTableFile>(options.csvPath, standardOutput, DimSizeOf(resolved), ChangedAxes(everyChange));
  // Opened before the run is assembled, so that a table that cannot be written ends the command at
  // once. Without --csv the object is neither opened nor handed to the run.
  if (!options.csvPath.empty()) {
    if (const Status opened = table->Open(); !opened.Ok()) return Report(err, opened.Why());
  }
  std::uint64_t seed = 0;
  // A checkpoint's seed comes first, then --seed, then entropy. The optional is tested and not its
  // value, so --seed 0 is a real seed. Only a drawn seed is printed here, even under --quiet,
  // because without it the run could not be repeated.
  if (!options.fromPath.empty()) {
    seed = from->checkpoint.seed;
  } else if (options.seed) {
    seed = *options.seed;
  } else {
    seed = EntropySeed();
    err << "seed: " << seed << '\n';
  }
  AssembledRun run(resolved, seed);
  // Exceeding the budget leads to a note, not a refusal. The shift turns bytes into whole MiB,
  // rounded down: 3221225472 bytes are shown as 3072 MiB.
  if (const std::uint64_t bytes = ScoreKernel::FieldBytesFor(resolved.side, DimSizeOf(resolved));
      bytes > ScoreKernel::kFieldsBudget) {
    err << kProgramName << ": note: every trial walks its rings (slow): their sums would need " << (bytes >> 20)
        << " MiB\n";
  }
  const Model& model = run.Population();
  // The side is widened before the multiplication so that the number of agents is computed in 64
  // bits. By the rule stated for --progress auto, a side of 316 gives 99856 agents and stays below
  // the 100000, while 317 gives 100489 and reaches it.
  RunProgress progress(err, RunProgressMode(options.progress, std::int64_t{resolved.side} * resolved.side, err));
  // The order of the outputs is the order of their complaints.
  if (!options.dumpWorldPath.empty()) {
    run.Output(std::make_unique<WorldDump>(model, options.dumpWorldPath, standardOutput));
  }
  if (!options.csvPath.empty()) run.Output(std::move(table));
  if (options.images.Any()) run.Output(std::make_unique<RunImages>(model, options.images, &standardOutput));
  // Standard output is checked at the end through its log, whatever else was
  // written to it; data on stdout keeps it to itself, the log going to stderr.
  auto& log = static_cast<StreamLog&>(run.Output(std::make_unique<StreamLog>(standardOutput)));
  const bool dataOnStdout =
      std::any_of(outputs.begin(), outputs.end(), [](const OutputName& output) { return output.path == "-"; });
  // Three cases: data on stdout sends the log to a second StreamLog on stderr, otherwise the log
  // goes to stdout, and with --quiet neither stream becomes the log. In each of them the stdout
  // StreamLog stays among the run's outputs.
  if (!options.quiet && dataOnStdout) {
    run.Log(static_cast<StreamLog&>(run.Output(std::make_unique<StreamLog>(standardError))));
  } else if (!options.quiet) {
    run.Log(log);
  }
  run.Observe(progress);
  if (!options.movie.path.empty()) run.Output(std::make_unique<RunMovieFile>(model, movieRequest));
  const std::pair<const std::string&, MeasureKind> measures[] = {{options.regionSizesPath, MeasureKind::kRegionSizes},
                                                                 {options.correlationPath, MeasureKind::kCorrelation}};
  for (const auto& [path, kind] : measures) {
    if (path.empty()) continue;
    auto measure = std::make_unique<MeasureTableFile>(kind, model, path, standardOutput, options.measureEveryRound,
                                                      options.correlationDistance);
    if (const Status opened = measure->Open(); !opened.Ok()) return Report(err, opened.Why());
    run.Output(std::move(measure));
  }
  // The run is given bare pointers to the start world and the checkpoint. Both objects are
  // declared before `run` and so outlive it; moving them into a narrower scope could leave it with
  // dangling pointers.
  if (!options.worldPath.empty()) run.StartFrom(start.get());
  if (!options.fromPath.empty()) run.ContinueFrom(&from->checkpoint);
  run.Schedule(changes);
  StopSignals signals;
  // A view of an output that the run owns, kept to ask after execution which round was written. It
  // stays null without --checkpoint, and the message after a signal then offers no way to go on.
  const CheckpointOutput* checkpoint = nullptr;
  if (!options.checkpointPath.empty()) {
    checkpoint = &static_cast<const CheckpointOutput&>(run.Output(std::make_unique<CheckpointOutput>(
        options.checkpointPath, CheckpointSchedule{options.checkpointEvery, true, {}, &signals.Switch()},
        options.fromPath.empty() ? std::nullopt : std::optional(from->checkpoint))));
  }
  run.StopWhen(&signals.Flag());
  const RunResult result = run.Execute();
  const std::vector<Failure> failures = run.Finish(result);
  for (const Failure& failure : failures) Report(err, failure);
  // Must be tested before the signal case, which shares the stop bit but takes its exit code from
  // a caught signal, and here there is none. `checkpoint` is used without a null test because only
  // a checkpoint's output stops a run this way.
  if ((result.stopReasons & kStopInterrupted) && signals.Caught() == 0) {
    // Stopped by a checkpoint that could not be written: the one before it is kept.
    err << kProgramName << ": stopped after round " << result.rounds;
    if (const std::optional<std::int32_t> kept = checkpoint->WrittenRound()) {
      err << "; the checkpoint of round " << *kept << " is kept: go on with: quillmere-cli run --from "
          << ShellWord(options.checkpointPath);
    }
    err << '\n';
    return kExitIoError;
  }
  if (result.stopReasons & kStopInterrupted) {
    err << kProgramName << ": interrupted after round " << result.rounds;
    // Kept() decides whether the hint is offered. With rounds at 0 there is no finished round to
    // go on from; in the remaining case, rounds done but nothing kept, the line ends without a
    // hint.
    if (checkpoint != nullptr && checkpoint->Kept()) {
      err << "; go on with: quillmere-cli run --from " << ShellWord(options.checkpointPath);
    } else if (checkpoint != nullptr && result.rounds == 0) {
      err << "; no checkpoint was written (the first is that of round 1)";
    }
    err << '\n';
    // The signal's exit code takes precedence over output failures, which have been reported above
    // but do not change it.
    return ExitCodeOfSignal(signals.Caught());
  }
  return failures.empty() ? kExitOk : kExitIoError;
}

}  // namespace quillmere::cli
