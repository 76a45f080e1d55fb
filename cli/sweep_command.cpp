// SPDX-License-Identifier: MIT
#include "cli/sweep_command.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <thread>

#include <CLI/CLI.hpp>

#include "cli/exit_codes.h"
#include "cli/movie_options.h"
#include "cli/slurm_script.h"
#include "cli/stop_signals.h"
#include "cli/sweep_setup.h"
#include "experiments/files/append_file.h"
#include "experiments/files/checked_stream.h"
#include "experiments/files/file_output.h"
#include "experiments/outputs/progress.h"
#include "experiments/outputs/run_images.h"
#include "experiments/sweep/ordered_pool.h"
#include "experiments/sweep/sweep_folder.h"
#include "experiments/sweep/sweep_run.h"
#include "experiments/sweep/todo_runs.h"
#include "experiments/tables/run_rows.h"
#include "experiments/tables/sorted_tables.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

constexpr unsigned kMaxThreads = 1024;

// The options that make up the plan; --resume without any takes the folder's.
constexpr const char* kPlanOptions[] = {"--rounds",       "--pmutation",    "--dimsize",
                                        "--initial-dist", "--distance",     "--size",
                                        "--radius",       "--replicates",   "--seed",
                                        "--shard",        "--world",        "--images",
                                        "--movies",       "--movie-format", "--fps",
                                        "--movie-every",  "--points",       "--movie-caption",
                                        "--region-sizes", "--correlation",  "--correlation-distance"};

// "never" is tested first and wins even on a terminal. A terminal gets the terminal display under
// both "auto" and "always", so those two differ only when stderr is redirected: "always" then
// gives lines, "auto" gives nothing.
ProgressMode ChooseProgress(const std::string& when, const std::ostream& err) {
  if (when == "never") return ProgressMode::kOff;
  if (IsTerminal(err)) return ProgressMode::kTerminal;
  return when == "always" ? ProgressMode::kLines : ProgressMode::kOff;
}

// A folder for the runs' pictures or movies, without the working files of
// runs killed before they ended (the lock keeps any other sweep out).
Status MakeFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories returns false without an error when the folder is already there, as on a
  // resume, so the error code is tested and not the result.
  if (ec) return WriteFailure(CannotWrite(dir, ec.value()));
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".tmp") fs::remove(entry.path(), ec);
  }
  return {};
}

// The folders for the pictures and movies, and the GUI machinery started
// here, once, before the workers draw.
Status PreparePictures(const SweepOptions& options, const SweepSetup& setup, SweepRunInputs& inputs, Model& keeperModel,
                       std::unique_ptr<RunImages>& guiKeeper) {
  // Choices are read from the plan record and not from the options, because a resume without plan
  // options takes them from the folder. Image and movie folders left empty in `inputs` mean that
  // none are made.
  const fs::path dir(options.outDir);
  if (setup.record.images.value_or(false)) {
    inputs.imageDir = (dir / "images").string();
    if (Status made = MakeFolder(inputs.imageDir); !made.Ok()) return made;
  }
  if (const std::optional<MoviePlan>& movies = setup.record.movies) {
    inputs.movieDir = (dir / "movies").string();
    if (Status made = MakeFolder(inputs.movieDir); !made.Ok()) return made;
    // Runs go on in parallel already: one encoder thread each.
    inputs.movie = MovieRequest{{}, *MovieFormatNamed(movies->format), movies->fps, movies->every, 1, movies->caption};
  }
  // Built with no paths, so it names no picture to write. The caller holds both this object and
  // its model, with the model declared first so that it is destroyed last, and keeps them until
  // the runs have ended.
  if (!inputs.imageDir.empty() || !inputs.movieDir.empty())
    guiKeeper = std::make_unique<RunImages>(keeperModel, ImagePaths{});
  return {};
}

// The folder of the runs' checkpoints: made for --checkpoint-every, and read
// by any resume that finds it, so runs kept by an earlier command go on.
Status PrepareCheckpoints(const SweepOptions& options, SweepRunInputs& inputs) {
  const fs::path dir = fs::path(options.outDir) / kCheckpointFolderName;
  std::error_code ec;
  // Without an interval and without a folder the path stays empty, which RunAll also takes as
  // nothing to delete at the end. If a folder exists but no interval is given, the path is set and
  // the interval stays 0.
  if (options.checkpointEvery == 0 && !fs::is_directory(dir, ec)) return {};
  inputs.checkpointDir = dir.string();
  inputs.checkpointEvery = options.checkpointEvery;
  return MakeFolder(inputs.checkpointDir);
}

// A run going on from its checkpoint has no pictures or frames of the rounds before it.
Status CheckCheckpointPictures(const SweepOptions& options, bool images, bool movies) {
  // Sweep asks this twice, first with the command line's choices and then with the plan record's,
  // because a resume can bring in images or movies that were not typed. WriteSlurmScript asks it
  // too, so that the fault shows before any job is submitted.
  if (options.checkpointEvery == 0 || !(images || movies)) return {};
  return UsageFailure(
      "--checkpoint-every: a run going on from its checkpoint would lack its first rounds' pictures and movie "
      "frames; leave out --images and --movies");
}

// A finished run's rows of one table.
const std::string& RowsOf(const FinishedRun& run, TableKind kind) {
  // The result refers into `run` and is valid only as long as that run. The return after the
  // switch serves a kind outside the listed ones.
  switch (kind) {
    case TableKind::kRuns: return run.runsRow;
    case TableKind::kRounds: return run.roundsRows;
    case TableKind::kRegionSizes: return run.regionSizesRows;
    case TableKind::kCorrelation: return run.correlationRows;
  }
  return run.runsRow;
}

// What a sweep stopped by SIGINT or SIGTERM leaves: the runs finished so far.
struct Interruption {
  // A signal is no failure: RunAll still returns an ok status, and ExecuteSweep looks at this
  // number to choose the message and the exit code.
  int signal = 0;  // none: the sweep was not interrupted
  // Starts at the count of runs the folder already held and grows by one for each run appended, so
  // after a resume it covers earlier commands too. `total` counts this shard's runs, not the whole
  // plan's.
  std::uint64_t kept = 0;
  std::uint64_t total = 0;
};

// Makes the runs the tables lack and appends each finished run's rows, in
// run-index order: its pictures first, then its rounds rows and its
// measures' rows, then its runs row, so a run counts as finished only once
// all of it is written. The
// first SIGINT or SIGTERM stops the runs under way, which are left to a
// resume, and no more are started.
// `addedBelow`: a run was added below the highest kept one.
Status RunAll(const SweepOptions& options, const SweepSetup& setup, bool& addedBelow, Interruption& interruption,
              std::ostream& err) {
  const fs::path dir(options.outDir);
  const SweepPlan plan = setup.record.Plan();
  TodoRuns todo(setup.record.shard, plan.RunCount(), setup.tables.runs);
  const std::vector<TableKind> kinds = TablesInWritingOrder(setup.record);
  // Parallel to `kinds`: files[t] is the table of kinds[t], here and in `append`. The order of
  // `kinds` is therefore the order in which a run's rows reach the disk.
  std::vector<AppendFile> files(kinds.size());
  std::string complaint;
  if (!todo.Open(complaint)) return WriteFailure(complaint);
  for (std::size_t t = 0; t < kinds.size(); ++t) {
    if (!files[t].Open(dir / FileNameOf(kinds[t]))) return WriteFailure(files[t].Failure());
  }
  // Gives an empty string on success, else the first table's failure, and leaves the tables after
  // it untouched. The runs row is thus missing whenever an earlier table failed, and the run does
  // not count as finished.
  const auto append = [&](const FinishedRun& run) {
    for (std::size_t t = 0; t < kinds.size(); ++t) {
      if (!files[t].Append(RowsOf(run, kinds[t]))) return files[t].Failure();
    }
    return std::string();
  };
  SweepRunInputs inputs;
  inputs.starts = setup.worlds.Starts();
  inputs.largestDimSize = plan.LargestDimSize();
  inputs.regionSizes = setup.record.regionSizes;
  inputs.correlationDistance = setup.record.correlationDistance;
  // Declared before the keeper that is built on it, and outside the block below, so both outlast
  // the runs made there.
  Model keeperModel;
  std::unique_ptr<RunImages> guiKeeper;
  if (Status prepared = PreparePictures(options, setup, inputs, keeperModel, guiKeeper); !prepared.Ok()) {
    return prepared;
  }
  if (Status prepared = PrepareCheckpoints(options, inputs); !prepared.Ok()) return prepared;
  // Zero means that --threads was not given. hardware_concurrency may itself return 0 when the
  // count is unknown, hence the floor of one.
  const unsigned threads = options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  std::vector<Failure> failures;
  std::string todoFailure;
  // Signals are caught from here until RunAll returns. During the preparation above, and during
  // any sorting afterwards, SIGINT and SIGTERM act as they did before.
  StopSignals signals;
  inputs.stop = &signals.Flag();
  interruption.total = setup.record.shard.RunsOf(plan.RunCount());
  interruption.kept = setup.kept.count;
  {
    // The block ends the progress display before failures are reported and files are closed. The
    // two counters handed to `inputs` belong to this object, so runs may use those pointers only
    // inside the block.
    Progress progress(err, ChooseProgress(options.progress, err), setup.record.shard.RunsOf(plan.RunCount()),
                      setup.kept.count);
    inputs.roundsDone = &progress.RoundCounter();
    inputs.agentRoundsDone = &progress.AgentRoundCounter();
    // The callbacks are, in order, the source of run indexes, the work on one index, and the
    // receiver of finished runs. The receiver gets runs in index order and returns false to end
    // the sweep. The size passed after the thread count is 64 for up to 8 threads and then 8 per
    // thread, so 16 threads give 128.
    RunInOrder<std::uint64_t, FinishedRun>(
        [&]() -> std::optional<std::uint64_t> {
          // Asked before the next index is taken, so a signal ends the supply at once; runs
          // already under way see the same flag through `inputs.stop`.
          if (signals.Flag().load()) return std::nullopt;
          return todo.Next(todoFailure);
        },
        threads, std::max<std::size_t>(64, 8 * std::size_t{threads}),
        [&](const std::uint64_t& index) { return ExecuteSweepRun(plan.At(index), inputs); },
        [&](FinishedRun&& run) {
          // Nothing of a cut-short run is appended and `failures` stays empty, so the sweep ends
          // as interrupted, not as failed. Stopping here also keeps later runs out of the tables,
          // even finished ones.
          if (run.interrupted) return false;  // it and those after it are the resume's
          // A run that reports failures has none of its rows appended. Since any failure returns
          // false below, the list holds one run's failures at most.
          failures = std::move(run.failures);
          if (failures.empty()) {
            if (const std::string failure = append(run); !failure.empty()) failures.push_back(WriteFailure(failure));
          }
          if (!failures.empty()) return false;
          // Rows are appended at the end of the tables, so a run below the highest kept index
          // lands out of order. With runs 0 to 3 and 5 to 9 kept, adding run 4 puts its rows after
          // those of run 9 and sets this. A new sweep has no highest run and leaves it false.
          addedBelow = addedBelow || (setup.kept.highest && run.index < *setup.kept.highest);
          progress.RunFinished();
          // Counted only after every table took the rows; the test for deleting the checkpoints
          // relies on that.
          ++interruption.kept;
          return true;
        });
  }
  interruption.signal = signals.Caught();
  // Trouble in finding the next run ends the supply just as a finished list would, so it has to be
  // looked at here. A run's own failure takes precedence.
  if (failures.empty() && !todoFailure.empty()) failures.push_back(WriteFailure(todoFailure));
  for (AppendFile& file : files) {
    // Closing can bring out a write error that the appends did not show, so it must succeed before
    // the checkpoints are deleted. After the first failure no further file is closed here.
    if (failures.empty() && !file.Close()) failures.push_back(WriteFailure(file.Failure()));
  }
  // Every run of the shard is in the tables: no checkpoint is needed any more.
  if (failures.empty() && interruption.kept == interruption.total && !inputs.checkpointDir.empty()) {
    // An interrupted sweep has kept fewer runs than the total and retains its checkpoints. An
    // error in deleting them is not reported, because the tables are already complete.
    std::error_code ec;
    fs::remove_all(inputs.checkpointDir, ec);
  }
  if (failures.empty()) return {};
  // All but the last said here; the last is the sweep's.
  for (std::size_t f = 0; f + 1 < failures.size(); ++f) Report(err, failures[f]);
  return failures.back();
}

// Runs added between finished ones (a folder of a merge that lacked some)
// were appended at the end: put the tables back into run-index order.
Status SortTables(const SweepOptions& options, const PlanRecord& record) {
  // The folder is scanned anew because the tables in the setup were read before RunAll appended to
  // them. RunAll has closed its files by now. Either step puts its reason into `complaint`, and
  // any result but kWritten counts as a failure.
  FolderTables tables;
  std::string complaint;
  if (ScanSweepFolder(options.outDir, options.outDir, record, tables, complaint) &&
      SortFolderTables(tables, complaint) == Sorted::kWritten) {
    return {};
  }
  return WriteFailure(complaint);
}

// The sweep after its options were read; a failure says why it stopped.
Status Sweep(const SweepOptions& options, Interruption& interruption, std::istream& in, std::ostream& err) {
  // Before the folder is touched; a resume may also take --images from the folder's plan.
  if (Status checked = CheckCheckpointPictures(options, options.images, options.movies); !checked.Ok()) return checked;
  // Filled by Available with the reason why no pictures can be drawn, and used for both messages
  // below.
  std::string noPictures;
  if (options.images && !RunImages::Available(noPictures)) return UsageFailure("--images: " + noPictures);
  if (options.movies) {
    if (Status checked = CheckMovieFormat("--movies", *MovieFormatNamed(options.movieFormat)); !checked.Ok()) {
      return checked;
    }
  }
  // Holds the plan record, the starting worlds and what the folder already contains. RunAll reads
  // all of it, so it lives until the end of the sweep.
  SweepSetup setup;
  if (Status set = SetUpSweep(options, setup, in, err); !set.Ok()) return set;
  const Status pictures =
      CheckCheckpointPictures(options, setup.record.images.value_or(false), setup.record.movies.has_value());
  if (!pictures.Ok()) return pictures;
  // Repeats the earlier test for the plan as it finally stands: on a resume the images may come
  // from the folder, and the message then names the folder, not an option the user never typed.
  if (setup.record.images.value_or(false) && !RunImages::Available(noPictures)) {
    return UsageFailure("the sweep in '" + options.outDir + "' makes images: " + noPictures);
  }
  // Movies asked for on the command line had their format checked above, so only those taken from
  // the folder's plan are checked here.
  if (const std::optional<MoviePlan>& movies = setup.record.movies; movies && !options.movies) {
    const Status checked =
        CheckMovieFormat("the sweep in '" + options.outDir + "' makes movies", *MovieFormatNamed(movies->format));
    if (!checked.Ok()) return checked;
  }
  bool addedBelow = false;
  if (Status ran = RunAll(options, setup, addedBelow, interruption, err); !ran.Ok()) return ran;
  // Also sorts when this command added nothing out of order but found the tables unsorted, as an
  // earlier command that was stopped before its sort would leave them. An interrupted sweep gets
  // here too, so its kept rows are sorted before the message to resume.
  if (addedBelow || !setup.kept.sorted) return SortTables(options, setup.record);
  return {};
}

// The sweep as a Slurm array job of --shards tasks and their merge; nothing runs.
Status WriteSlurmScript(const SweepOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  if (!options.shard.empty() || options.resume) {
    return UsageFailure("--slurm-script writes every shard's command itself; leave out --shard and --resume");
  }
  for (const auto& [option, path] :
       {std::pair{"--world", options.worldPath}, std::pair{"--points", options.pointsPath}}) {
    // Standard input could be read once, here, but the shards are separate processes that each
    // open the file by name.
    if (path == "-") {
      return UsageFailure(std::string(option) + ": every shard of --slurm-script reads it again, so it cannot be " +
                          "standard input; give a file");
    }
  }
  if (Status checked = CheckCheckpointPictures(options, options.images, options.movies); !checked.Ok()) return checked;
  SlurmScriptRequest request;
  request.checkpointEvery = options.checkpointEvery;
  if (!options.pointsPath.empty()) {
    // Loading the design changes the options it is given, and the caller's are const, so a copy
    // takes the changes. Only the columns and the points are taken from it, and a faulty points
    // file is refused now, not in every array task.
    SweepOptions design = options;
    if (Status loaded = LoadSweepDesign(design, in); !loaded.Ok()) return loaded;
    std::error_code ec;
    const fs::path absolute = fs::absolute(options.pointsPath, ec);
    request.pointsPath = ec ? options.pointsPath : absolute.lexically_normal().string();
    request.pointColumns = design.pointColumns;
    request.plan.points = design.points;
  }
  request.plan.lists = options.lists;
  request.plan.replicates = options.replicates;
  request.plan.images = options.images;
  request.plan.regionSizes = options.regionSizes;
  // The record has no separate flag for the correlation: a distance of 0 stands for none, whatever
  // distance the options hold.
  request.plan.correlationDistance = options.correlation ? options.correlationDistance : 0;
  if (options.seed) {
    request.plan.seed = *options.seed;
  } else {
    // The time is read once and fixed in the script. If each shard read the clock for itself, the
    // shards would belong to different sweeps. The seed is shown on stderr because standard output
    // may be carrying the script.
    request.plan.seed = TimeOfDayClock().Read();
    err << "seed: " << request.plan.seed << '\n';
  }
  request.worldPath = options.worldPath;
  request.pointsPath = options.pointsPath;
  request.shards = options.shards;
  // RunAll uses this machine's hardware threads when none are given, but the tasks run on other
  // machines, so a fixed 8 is used here.
  request.threadsPerTask = options.threads != 0 ? options.threads : 8;
  request.timeLimit = options.slurmTime;
  request.outDir = options.outDir;
  if (options.movies) {
    // Goes into the script as shell text without quoting: the format is one of four plain words
    // and the rest are numbers and flags. For mp4 at 30 frames per second it reads "--movies
    // --movie-format mp4 --fps 30".
    request.movieArguments =
        "--movies --movie-format " + options.movieFormat + " --fps " + std::to_string(options.movie.fps);
    // Zero means that the option was not given; leaving it out lets each shard choose the same
    // default as a direct sweep.
    if (options.movie.every != 0) request.movieArguments += " --movie-every " + std::to_string(options.movie.every);
    if (options.movie.caption) request.movieArguments += " --movie-caption";
  }
  const std::string shards = std::to_string(options.shards) + " shards into " + options.outDir +
                             "/shard-K, merged into " + options.outDir + "/all";
  if (options.slurmScript == "-") {
    // The script has standard output to itself, so that it pipes into bash.
    CheckedStream script(out, "standard output");
    script.Write(SlurmArrayScript(request));
    if (script.Failed()) return WriteFailure(script.Failure());
    err << "wrote the script to standard output: " << shards << '\n';
    return {};
  }
  std::string failure;
  if (!WriteWholeFile(options.slurmScript, SlurmArrayScript(request), false, failure)) return WriteFailure(failure);
  // The script name goes through ShellWord so that the printed command can be pasted even when the
  // name has a space in it.
  out << "wrote " << options.slurmScript << ": " << shards << "; submit it with: bash "
      << ShellWord(options.slurmScript) << '\n';
  return {};
}

}  // namespace

void AddSweepCommand(CLI::App& app, SweepOptions& options) {
  CLI::App* sweep = app.add_subcommand(
      "sweep", "Runs every combination of the listed settings, or the points of a design, in parallel, into tables");
  AddSettingsListOptions(*sweep, options.lists);
  AddWholeNumberOption(*sweep, "--replicates", options.replicates, 1, kMaxReplicates,
                       "a whole number from 1 to 1000000", "Runs per combination or point (default 1)");
  // Kept in a variable because --shard depends on it: shards started separately would otherwise
  // each take their own time of day as the seed and could not be merged into one sweep.
  CLI::Option* seed = AddWholeNumberOption(
      *sweep, "--seed", options.seed, 0, std::numeric_limits<std::uint64_t>::max(), "a seed from 0 to 2^64-1",
      "Base seed, 0 to 2^64-1 (default: the resumed folder's, else the time of day in ms)");
  // The least accepted value is 1, which leaves 0 in the options free to mean "not given"; RunAll
  // and WriteSlurmScript both rely on that. --checkpoint-every works the same way, with 0 for no
  // checkpoints.
  AddWholeNumberOption(*sweep, "--threads", options.threads, 1, kMaxThreads, "a whole number from 1 to 1024",
                       "Runs at a time (default: one per hardware thread)");
  sweep->add_option("--out", options.outDir, "Output folder: sweep.txt, runs.csv, rounds.csv")
      ->required()
      ->type_name("DIR")
      ->check(NonEmptyNameValidator())
      ->check(NoStandardStreamValidator("the sweep writes a folder; give its name"));
  sweep->add_flag("--resume", options.resume, "Continue the sweep in --out, skipping its finished runs");
  sweep->add_option("--shard", options.shard, "Only the runs whose index mod N is K-1 (needs --seed)")
      ->type_name("K/N")
      ->check(CLI::Validator([](std::string& value) { return CheckShard(value); }, "", "K/N"))
      ->needs(seed);
  sweep
      ->add_option("--points", options.pointsPath,
                   "Run the points of a design instead of the grid: a CSV whose header names settings (rounds, "
                   "pmutation, dimsize, initial-dist, distance, size, radius), one row per point; settings it "
                   "lacks take their option's one value ('-': standard input)")
      ->type_name("FILE.csv")
      ->check(NonEmptyNameValidator());
  sweep
      ->add_option("--world", options.worldPath,
                   "Start every run from this population (--dump-world form; '-': standard input)")
      ->type_name("FILE")
      ->check(NonEmptyNameValidator());
  sweep->add_flag("--images", options.images, "Also write each run's final map and chart as PNG into DIR/images");
  CLI::Option* movies =
      sweep->add_flag("--movies", options.movies, "Also write a movie of each run into DIR/movies (see run --movie)");
  sweep->add_option("--movie-format", options.movieFormat, "Format of the movies: mp4 (default), webm, gif, mkv")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"mp4", "webm", "gif", "mkv"}))
      ->needs(movies);
  AddMovieTimingOptions(*sweep, options.movie, movies);
  sweep->add_flag("--region-sizes", options.regionSizes,
                  "Also write each run's final region-size distribution to DIR/region_sizes.csv "
                  "(run,round,strategy,size,count)");
  CLI::Option* correlation = sweep->add_flag(
      "--correlation", options.correlation,
      "Also write each run's final spatial correlation, distances 1 to --correlation-distance, to "
      "DIR/correlation.csv (run,round,separation,same_strategy,trait_overlap,census_share,correlation_length)");
  AddCorrelationDistanceOption(*sweep, options.correlationDistance);
  // A distance without --correlation would have no effect, so the parser refuses it.
  sweep->get_option("--correlation-distance")->needs(correlation);
  AddWholeNumberOption(*sweep, "--checkpoint-every", options.checkpointEvery, 1,
                       std::numeric_limits<std::int32_t>::max(), "a whole number from 1 to 2147483647",
                       "Keep a checkpoint of each run under way in DIR/checkpoints after every N-th round (and when "
                       "interrupted), so that --resume goes on with it instead of making it again");
  sweep->add_option("--progress", options.progress, "Progress on stderr: auto (on a terminal), always, never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  CLI::Option* script =
      sweep
          ->add_option(
              "--slurm-script", options.slurmScript,
              "Write the sweep as a Slurm array job (and its merge) into FILE ('-': stdout) instead of running it")
          ->type_name("FILE")
          ->check(NonEmptyNameValidator());
  AddWholeNumberOption(*sweep, "--shards", options.shards, 1, 100000, "a whole number from 1 to 100000",
                       "With --slurm-script: the number of array tasks")
      ->needs(script);
  sweep->add_option("--slurm-time", options.slurmTime, "With --slurm-script: each task's time limit (default 04:00:00)")
      ->type_name("TIME")
      ->check(NonEmptyNameValidator())
      ->needs(script);
  // Together with the `needs` on --shards this makes each option require the other, so a script is
  // never written with an unstated number of shards.
  script->needs(sweep->get_option("--shards"));
  // Runs once the subcommand is parsed, before ExecuteSweep reads the options. They are captured
  // by reference and must outlive the parsing.
  sweep->parse_complete_callback([sweep, &options] {
    for (const char* name : kPlanOptions) {
      // Counts what was typed, since a value alone cannot tell: "--replicates 1" equals the
      // default and still counts as given. Options outside the list, such as --threads or
      // --checkpoint-every, can change on a resume without counting as a new plan.
      if (sweep->count(name) > 0) options.planOptionsGiven.emplace_back(name);
    }
    options.sizeGiven = sweep->count("--size") > 0;
  });
}

int ExecuteSweep(const SweepOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  if (!options.slurmScript.empty()) {
    if (const Status written = WriteSlurmScript(options, in, out, err); !written.Ok())
      return Report(err, written.Why());
    return kExitOk;
  }
  Interruption interruption;
  // A failure is reported before the signal is looked at, so a sweep that both failed and was
  // interrupted exits with the failure's code.
  if (const Status swept = Sweep(options, interruption, in, err); !swept.Ok()) return Report(err, swept.Why());
  if (interruption.signal != 0) {
    // The count includes runs from earlier commands. The suggested command names no plan option,
    // so the resume takes the plan from the folder; the checkpoint interval is not part of the
    // plan and is added below when one was set.
    err << kProgramName << ": interrupted: " << interruption.kept << " of " << interruption.total
        << " runs finished and kept; resume with: quillmere-cli sweep --resume --out " << ShellWord(options.outDir);
    if (options.checkpointEvery > 0) err << " --checkpoint-every " << options.checkpointEvery;
    err << '\n';
    return ExitCodeOfSignal(interruption.signal);
  }
  out.flush();
  return kExitOk;
}

}  // namespace quillmere::cli
