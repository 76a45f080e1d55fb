#include "cli/run_command.h"

#include <limits>
#include <memory>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/cli_main.h"
#include "dynamics/run.h"
#include "experiments/append_file.h"
#include "experiments/checked_stream.h"
#include "experiments/file_output.h"
#include "experiments/round_recorder.h"
#include "experiments/run_movie.h"
#include "experiments/run_progress.h"
#include "experiments/table_schema.h"
#include "experiments/world_file.h"
#include "model/world_text.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

class StreamLog final : public RunLog {
 public:
  explicit StreamLog(CheckedStream& out) : out_(out) {}
  void Append(std::string_view line) override {
    std::string text(line);
    text += '\n';
    out_.Write(text);
  }

 private:
  CheckedStream& out_;
};

class NoLog final : public RunLog {
 public:
  void Append(std::string_view) override {}
};

// The table of rounds, on standard output or in a file; every row checked.
class TableSink {
 public:
  TableSink(std::string path, CheckedStream& out) : path_(std::move(path)), out_(out) {}
  bool Open() { return path_ == "-" || file_.OpenEmpty(path_); }
  void Write(std::string_view text) {
    if (path_ == "-") {
      out_.Write(text);
    } else if (!failed_) {
      failed_ = !file_.Append(text);
    }
  }
  // False when the file could not be written (standard output is checked with the log).
  bool Finish() {
    if (path_ != "-" && !failed_) failed_ = !file_.Close();
    return !failed_;
  }
  std::string Failure() const {
    return "cannot write the table of rounds to '" + path_ + "': " + SystemReason(file_.ErrorNumber());
  }

 private:
  std::string path_;
  CheckedStream& out_;
  AppendFile file_;
  bool failed_ = false;
};

bool WriteWorldFile(const Model& model, const std::string& path, CheckedStream& out, std::ostream& err) {
  std::ostringstream text;
  WriteWorldText(model, text);
  if (path == "-") {
    out.Write(text.str());
    return true;
  }
  if (const int errnum = WriteWholeFile(path, text.str(), false); errnum != 0) {
    err << "quillmere-cli: cannot write world to '" << path << "': " << SystemReason(errnum) << '\n';
    return false;
  }
  return true;
}

}  // namespace

void AddRunCommand(CLI::App& app, RunOptions& options) {
  CLI::App* run = app.add_subcommand("run", "One run; prints its log");
  AddSettingsOptions(*run, options.settings);
  run->add_option("--seed", options.seed, "Generator seed, 0 to 2^64-1 (default: time of day in ms)")
      ->check(WholeNumberValidator(0, std::numeric_limits<std::uint64_t>::max(), "a seed from 0 to 2^64-1"));
  run->add_option("--dump-world", options.dumpWorldPath, "Write the final population to FILE ('-': stdout)")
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
  run->add_option("--csv", options.csvPath, "Write the table of rounds to FILE; alone: to stdout instead of the log")
      ->type_name("[FILE]")
      ->expected(0, 1)
      ->default_str("-")
      ->check(NonEmptyNameValidator());
  CLI::Option* movie = run->add_option("--movie", options.movie.path,
                                       "Write a movie of the map and chart to FILE (.mp4, .webm, .gif, .mkv)")
                           ->type_name("FILE")
                           ->check(NonEmptyNameValidator());
  AddMovieTimingOptions(*run, options.movie, movie);
  run->add_option("--progress", options.progress,
                  "Progress on stderr: auto (worlds of 100000 agents or more, on a terminal), always, never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  run->parse_complete_callback([run, &options] { options.sizeGiven = run->count("--size") > 0; });
}

int ExecuteRun(const RunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.csvPath == "-" && options.dumpWorldPath == "-") {
    err << "quillmere-cli: error: --csv and --dump-world cannot both write to stdout\n";
    return kExitUsage;
  }
  if (std::string why; options.images.Any() && !RunImages::Available(why)) {
    err << "quillmere-cli: error: " << (options.images.map.empty() ? "--chart-png" : "--map-png") << ": " << why
        << '\n';
    return kExitUsage;
  }
  MovieRequest movieRequest;
  if (!options.movie.path.empty() && !CheckMovieFile("--movie", options.movie, movieRequest, err)) return kExitUsage;
  Settings resolved = options.settings;
  auto start = std::make_unique<TWorld>();
  if (!options.worldPath.empty()) {
    // The file gives the side, unless --size does, which it must then match.
    if (!LoadWorldFile(options.worldPath, resolved.dimSizeItem, *start, err, options.sizeGiven ? resolved.side : 0)) {
      return kExitUsage;
    }
    resolved.side = start->Side();
  }
  if (const std::string complaint = CheckRadiiFitSides({resolved.radius}, {resolved.side}); !complaint.empty()) {
    err << "quillmere-cli: error: " << complaint << '\n';
    return kExitUsage;
  }
  CheckedStream standardOutput(out, "standard output");
  TableSink table(options.csvPath, standardOutput);
  if (!options.csvPath.empty() && !table.Open()) {
    err << "quillmere-cli: " << table.Failure() << '\n';
    return kExitIoError;
  }
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    seed = TimeOfDayClock().Read();
    err << "seed: " << seed << '\n';
  }
  FixedClock clock(seed);
  FixedSettings settings(resolved);
  auto model = std::make_unique<Model>();
  NoDisplay display;
  std::unique_ptr<RunImages> images;
  if (options.images.Any()) images = std::make_unique<RunImages>(*model);
  std::unique_ptr<RunMovieFile> movie;
  if (!options.movie.path.empty()) movie = std::make_unique<RunMovieFile>(*model, movieRequest);
  StreamLog streamLog(standardOutput);
  NoLog noLog;
  RunLog& log = options.csvPath == "-" ? static_cast<RunLog&>(noLog) : streamLog;
  if (!options.csvPath.empty()) table.Write(HeaderLine(RoundsTable()));
  RoundRecorder recorder([&table](const RoundRow& row) {
    std::string text;
    AppendRow(text, RoundsTable(), row);
    table.Write(text);
  });
  Run run(*model, settings, clock, display, log);
  if (!options.csvPath.empty()) run.Observe(recorder);
  if (images) run.Observe(images->Observer());
  RunProgress progress(err, RunProgressMode(options.progress, std::int64_t{resolved.side} * resolved.side, err));
  run.Observe(progress);
  if (movie) run.Observe(movie->Observer());
  if (!options.worldPath.empty()) run.StartFrom(*start);
  run.Execute();
  bool written = options.dumpWorldPath.empty() || WriteWorldFile(*model, options.dumpWorldPath, standardOutput, err);
  if (!options.csvPath.empty() && !table.Finish()) {
    err << "quillmere-cli: " << table.Failure() << '\n';
    written = false;
  }
  if (images && !images->Save(options.images, err)) written = false;
  if (standardOutput.Failed()) {
    err << "quillmere-cli: " << standardOutput.Failure() << '\n';
    written = false;
  }
  if (movie && !movie->Finish(err)) written = false;
  return written ? kExitOk : kExitIoError;
}

}  // namespace quillmere::cli
