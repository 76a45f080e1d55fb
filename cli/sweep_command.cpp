#include "cli/sweep_command.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/append_file.h"
#include "cli/cli_main.h"
#include "cli/ordered_pool.h"
#include "cli/progress.h"
#include "cli/run_images.h"
#include "cli/sweep_folder.h"
#include "cli/sweep_run.h"
#include "cli/world_file.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMaxReplicates = 1000000;
constexpr std::uint64_t kMaxRuns = std::uint64_t{1} << 40;
constexpr unsigned kMaxThreads = 1024;

void Complain(std::ostream& err, const std::string& what) { err << "quillmere-cli: error: " << what << '\n'; }

// The base seed: given, or the folder's when resuming, or the clock's (then shown).
std::uint64_t ResolveSeed(const SweepOptions& options, std::ostream& err) {
  if (options.seed) return *options.seed;
  if (options.resume) {
    if (const auto text = PlanValue(ReadPlanText(options.outDir), "seed")) {
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
      if (ec == std::errc() && end == text->data() + text->size()) return seed;
    }
  }
  const std::uint64_t seed = TimeOfDayClock().Read();
  err << "seed: " << seed << '\n';
  return seed;
}

// Reads the starting population once per listed DimSize, checking its digits
// against each.
bool LoadStarts(const SweepOptions& options, std::vector<std::unique_ptr<TWorld>>& worlds, SweepRunInputs& inputs,
                std::optional<std::uint64_t>& digest, std::ostream& err) {
  if (options.worldPath.empty()) return true;
  for (const int item : options.lists.dimSizeItems) {
    auto world = std::make_unique<TWorld>();
    if (!LoadWorldFile(options.worldPath, item, *world, err)) return false;
    digest = WorldDigest(*world, item);
    inputs.starts[static_cast<std::size_t>(item)] = world.get();
    worlds.push_back(std::move(world));
  }
  return true;
}

// Creates the folder for a new sweep, or checks and tidies it for a resumed
// one; `done` receives the runs already finished. Returns an exit code on failure.
std::optional<int> PrepareFolder(const SweepOptions& options, const std::string& planText, SweepFolder& done,
                                 std::ostream& err) {
  const fs::path dir(options.outDir);
  std::string complaint;
  if (HoldsSweep(dir)) {
    if (!options.resume) {
      Complain(err, "'" + options.outDir + "' already holds a sweep; add --resume to continue it");
      return kExitUsage;
    }
    if (!ReadSweepFolder(dir, done, complaint)) {
      Complain(err, complaint);
      return kExitUsage;
    }
    if (!done.planText.empty() && ComparablePlan(done.planText, true) != ComparablePlan(planText, true)) {
      Complain(err, "the settings differ from those of the sweep in '" + options.outDir + "' (see its " +
                        kPlanFileName + ")");
      return kExitUsage;
    }
    if (done.planText == planText && done.tidy) return std::nullopt;
  }
  done.planText = planText;
  if (!WriteSweepFolder(dir, done, complaint)) {
    Complain(err, complaint);
    return kExitIoError;
  }
  return std::nullopt;
}

ProgressMode ChooseProgress(const std::string& when, const std::ostream& err) {
  if (when == "never") return ProgressMode::kOff;
  if (IsTerminal(err)) return ProgressMode::kTerminal;
  return when == "always" ? ProgressMode::kLines : ProgressMode::kOff;
}

// Runs `todo` and appends each finished run's rows to the tables, in
// run-index order. Returns an exit code on failure.
std::optional<int> RunAll(const SweepOptions& options, const SweepPlan& plan, const std::vector<std::uint64_t>& todo,
                          std::uint64_t alreadyDone, SweepRunInputs inputs, std::ostream& err) {
  const fs::path dir(options.outDir);
  AppendFile runsFile;
  AppendFile roundsFile;
  if (!runsFile.Open(dir / kRunsFileName) || !roundsFile.Open(dir / kRoundsFileName)) {
    Complain(err, "cannot write the tables in '" + options.outDir + "'");
    return kExitIoError;
  }
  Model keeperModel;
  std::unique_ptr<RunImages> guiKeeper;  // starts the GUI machinery here, once, before the workers draw
  if (options.images) {
    inputs.imageDir = (dir / "images").string();
    std::error_code ec;
    fs::create_directories(inputs.imageDir, ec);
  }
  if (options.movies) {
    inputs.movieDir = (dir / "movies").string();
    std::error_code ec;
    fs::create_directories(inputs.movieDir, ec);
    // Runs go on in parallel already: one encoder thread each.
    inputs.movie = MovieRequest{{}, *MovieFormatNamed(options.movieFormat), options.movie.fps, options.movie.every, 1};
  }
  if (options.images || options.movies) guiKeeper = std::make_unique<RunImages>(keeperModel);
  const unsigned threads = options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  std::string failure;
  bool finished = false;
  {
    Progress progress(err, ChooseProgress(options.progress, err), todo.size() + alreadyDone, alreadyDone);
    inputs.roundsDone = &progress.RoundCounter();
    finished = RunInOrder<FinishedRun>(
        todo.size(), threads, std::max<std::size_t>(64, 8 * std::size_t{threads}),
        [&](std::size_t i) { return ExecuteSweepRun(plan.At(todo[i]), inputs); },
        [&](FinishedRun&& run) {
          failure = run.failure;
          if (failure.empty() && !(roundsFile.Append(run.roundsRows) && runsFile.Append(run.runsRow))) {
            failure = "quillmere-cli: cannot append to the tables in '" + options.outDir + "'\n";
          }
          if (failure.empty()) progress.RunFinished();
          return failure.empty();
        });
  }
  if (finished) return std::nullopt;
  err << failure;
  return kExitIoError;
}

}  // namespace

void AddSweepCommand(CLI::App& app, SweepOptions& options) {
  CLI::App* sweep = app.add_subcommand("sweep", "Runs every combination of the listed settings, in parallel, into tables");
  AddSettingsListOptions(*sweep, options.lists);
  sweep->add_option("--replicates", options.replicates, "Runs per combination (default 1)")
      ->check(WholeNumberValidator(1, kMaxReplicates, "a whole number from 1 to 1000000"));
  CLI::Option* seed =
      sweep->add_option("--seed", options.seed, "Base seed, 0 to 2^64-1 (default: the resumed folder's, else the time of day in ms)")
          ->check(WholeNumberValidator(0, std::numeric_limits<std::uint64_t>::max(), "a seed from 0 to 2^64-1"));
  sweep->add_option("--threads", options.threads, "Runs at a time (default: one per hardware thread)")
      ->check(WholeNumberValidator(1, kMaxThreads, "a whole number from 1 to 1024"));
  sweep->add_option("--out", options.outDir, "Output folder: sweep.txt, runs.csv, rounds.csv")
      ->required()
      ->type_name("DIR");
  sweep->add_flag("--resume", options.resume, "Continue the sweep in --out, skipping its finished runs");
  sweep->add_option("--shard", options.shard, "Only the runs whose index mod N is K-1 (needs --seed)")
      ->type_name("K/N")
      ->check(CLI::Validator([](std::string& value) { return CheckShard(value); }, "", "K/N"))
      ->needs(seed);
  sweep->add_option("--world", options.worldPath, "Start every run from this population (--dump-world form)")
      ->type_name("FILE");
  sweep->add_flag("--images", options.images, "Also write each run's final map and chart as PNG into DIR/images");
  CLI::Option* movies =
      sweep->add_flag("--movies", options.movies, "Also write a movie of each run into DIR/movies (see run --movie)");
  sweep->add_option("--movie-format", options.movieFormat, "Format of the movies: mp4 (default), webm, gif, mkv")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"mp4", "webm", "gif", "mkv"}))
      ->needs(movies);
  AddMovieTimingOptions(*sweep, options.movie, movies);
  sweep->add_option("--progress", options.progress, "Progress on stderr: auto (on a terminal), always, never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
}

int ExecuteSweep(const SweepOptions& options, std::ostream& out, std::ostream& err) {
  if (std::string why; options.images && !RunImages::Available(why)) {
    Complain(err, "--images: " + why);
    return kExitUsage;
  }
  if (options.movies && !CheckMovieFormat("--movies", *MovieFormatNamed(options.movieFormat), err)) {
    return kExitUsage;
  }
  std::vector<std::unique_ptr<TWorld>> worlds;
  SweepRunInputs inputs;
  std::optional<std::uint64_t> digest;
  if (!LoadStarts(options, worlds, inputs, digest, err)) return kExitUsage;

  const SweepPlan plan(options.lists, options.replicates, ResolveSeed(options, err));
  if (plan.RunCount() > kMaxRuns) {
    Complain(err, "the sweep has " + std::to_string(plan.RunCount()) + " runs, more than 2^40");
    return kExitUsage;
  }
  const Shard shard = options.shard.empty() ? Shard{} : ParseShard(options.shard);
  SweepFolder done;
  if (const auto failed = PrepareFolder(options, PlanText(plan, shard, digest, options.worldPath), done, err)) {
    return *failed;
  }
  std::vector<std::uint64_t> todo;
  for (std::uint64_t index = shard.k - 1; index < plan.RunCount(); index += shard.n) {
    if (!done.runs.contains(index)) todo.push_back(index);
  }
  if (const auto failed = RunAll(options, plan, todo, done.runs.size(), inputs, err)) return *failed;

  // Runs added between finished ones (a folder of a merge that lacked some)
  // were appended at the end: put the tables back into run-index order.
  if (!todo.empty() && !done.runs.empty() && done.runs.rbegin()->first > todo.front()) {
    std::string complaint;
    if (!ReadSweepFolder(options.outDir, done, complaint) || !WriteSweepFolder(options.outDir, done, complaint)) {
      Complain(err, complaint);
      return kExitIoError;
    }
  }
  out.flush();
  return kExitOk;
}

}  // namespace quillmere::cli
