#include "cli/run_command.h"

#include <fstream>
#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/cli_main.h"
#include "cli/round_recorder.h"
#include "cli/run_movie.h"
#include "cli/world_file.h"
#include "dynamics/run.h"
#include "model/world_text.h"

namespace quillmere::cli {
namespace {

class StreamLog final : public RunLog {
 public:
  explicit StreamLog(std::ostream& out) : out_(out) {}
  void Append(std::string_view line) override { out_ << line << '\n'; }

 private:
  std::ostream& out_;
};

class NoLog final : public RunLog {
 public:
  void Append(std::string_view) override {}
};

bool WriteWorldFile(const Model& model, const std::string& path, std::ostream& out, std::ostream& err) {
  if (path == "-") {
    WriteWorldText(model, out);
    return true;
  }
  std::ofstream file(path);
  if (file) WriteWorldText(model, file);
  if (!file || !file.flush()) {
    err << "quillmere-cli: cannot write world to '" << path << "'\n";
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
      ->type_name("FILE");
  run->add_option("--map-png", options.images.map, "Write the final map (400 x 400) to FILE as PNG")->type_name("FILE");
  run->add_option("--chart-png", options.images.chart, "Write the final chart (220 x 350) to FILE as PNG")
      ->type_name("FILE");
  run->add_option("--world", options.worldPath, "Start from this population (--dump-world form) instead of a random one")
      ->type_name("FILE");
  run->add_option("--csv", options.csvPath, "Write the table of rounds to FILE; alone: to stdout instead of the log")
      ->type_name("[FILE]")
      ->expected(0, 1)
      ->default_str("-");
  CLI::Option* movie = run->add_option("--movie", options.movie.path,
                                       "Write a movie of the map and chart to FILE (.mp4, .webm, .gif, .mkv)")
                           ->type_name("FILE");
  AddMovieTimingOptions(*run, options.movie, movie);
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
  auto start = std::make_unique<TWorld>();
  if (!options.worldPath.empty() && !LoadWorldFile(options.worldPath, options.settings.dimSizeItem, *start, err)) {
    return kExitUsage;
  }
  std::ofstream csvFile;
  if (!options.csvPath.empty() && options.csvPath != "-") {
    csvFile.open(options.csvPath);
    if (!csvFile) {
      err << "quillmere-cli: cannot write the table of rounds to '" << options.csvPath << "'\n";
      return kExitIoError;
    }
  }
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    seed = TimeOfDayClock().Read();
    err << "seed: " << seed << '\n';
  }
  FixedClock clock(seed);
  FixedSettings settings(options.settings);
  auto model = std::make_unique<Model>();
  NoDisplay display;
  std::unique_ptr<RunImages> images;
  if (options.images.Any()) images = std::make_unique<RunImages>(*model);
  std::unique_ptr<RunMovieFile> movie;
  if (!options.movie.path.empty()) movie = std::make_unique<RunMovieFile>(*model, movieRequest);
  StreamLog streamLog(out);
  NoLog noLog;
  RunLog& log = options.csvPath == "-" ? static_cast<RunLog&>(noLog) : streamLog;
  std::ostream& csv = options.csvPath == "-" ? out : csvFile;
  if (!options.csvPath.empty()) csv << RoundsHeader();
  RoundRecorder recorder([&csv](const RoundRow& row) {
    std::string text;
    AppendRoundRow(text, row);
    csv << text << std::flush;
  });
  Run run(*model, settings, clock, display, log);
  if (!options.csvPath.empty()) run.Observe(recorder);
  if (images) run.Observe(images->Observer());
  if (movie) run.Observe(movie->Observer());
  if (!options.worldPath.empty()) run.StartFrom(*start);
  run.Execute();
  out.flush();
  bool written = options.dumpWorldPath.empty() || WriteWorldFile(*model, options.dumpWorldPath, out, err);
  if (csvFile.is_open() && !csvFile.flush()) {
    err << "quillmere-cli: cannot write the table of rounds to '" << options.csvPath << "'\n";
    written = false;
  }
  if (images && !images->Save(options.images, err)) written = false;
  if (movie && !movie->Finish(err)) written = false;
  return written ? kExitOk : kExitIoError;
}

}  // namespace quillmere::cli
