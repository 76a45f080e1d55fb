#include "cli/run_command.h"

#include <fstream>
#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/cli_main.h"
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
}

int ExecuteRun(const RunOptions& options, std::ostream& out, std::ostream& err) {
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
  NoDisplay noDisplay;
  std::unique_ptr<RunImages> images;
  if (options.images.Any()) images = std::make_unique<RunImages>(*model);
  RunDisplay& display = images ? images->Display() : noDisplay;
  StreamLog log(out);
  Run(*model, settings, clock, display, log).Execute();
  out.flush();
  bool written = options.dumpWorldPath.empty() || WriteWorldFile(*model, options.dumpWorldPath, out, err);
  if (images && !images->Save(options.images, err)) written = false;
  return written ? kExitOk : kExitIoError;
}

}  // namespace quillmere::cli
