// SPDX-License-Identifier: MIT
// The cost of `run --movie` over the same run without it, at the window's
// default settings, for each format: whole runs of the runner in this
// process, and at the end each format's wall time and CPU time over the plain
// run's (medians when repeated). CPU time is the whole process's, since the
// encoders work on threads of their own; on a busy machine it is the steadier
// of the two.
//   build/default/bench/movie/quillmere_movie_bench --benchmark_repetitions=5
// The picture module is loaded and its GUI started once, before the timing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "experiments/outputs/movie_format.h"

namespace quillmere::bench {
namespace {

namespace fs = std::filesystem;

fs::path Scratch() { return fs::temp_directory_path() / ("quillmere-movie-bench-" + std::to_string(::getpid())); }

bool RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "quillmere-cli");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream sink;
  return cli::Main(static_cast<int>(argv.size()), argv.data(), sink, sink) == 0;
}

// Seed 1 at the defaults: 36 rounds, 37 frames.
const std::vector<std::string> kRun{"run", "--seed", "1"};

void Plain(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunCli(kRun)) state.SkipWithError("run failed");
  }
}

void Movie(benchmark::State& state, std::string extension) {
  const std::string path = (Scratch() / ("run." + extension)).string();
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--movie", path});
  for (auto _ : state) {
    if (!RunCli(args)) state.SkipWithError("run failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

// Console output as usual, then each movie's time over the plain run's.
class MovieRatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.function_name;
      if (median || times_.count(name) == 0) times_[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      if (median) fromMedian_[name] = true;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto plain = times_.find("Plain");
    if (plain == times_.end()) return;
    std::printf("\nrun --movie over the plain run%s:   wall time   CPU time\n",
                fromMedian_.empty() ? "" : " (medians)");
    for (const auto& [name, time] : times_) {
      if (name == "Plain") continue;
      std::printf("  %-12s %28.1fx %9.1fx\n", name.c_str(), time.wall / plain->second.wall,
                  time.cpu / plain->second.cpu);
    }
  }

 private:
  struct Times {
    double wall = 0.0;
    double cpu = 0.0;
  };
  std::map<std::string, Times> times_;
  std::map<std::string, bool> fromMedian_;
};

void Register() {
  benchmark::RegisterBenchmark("Plain", Plain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
  for (const experiments::MovieFormatName& format : experiments::kMovieFormats) {
    const std::string extension(format.extension);
    benchmark::RegisterBenchmark(("Movie/" + extension).c_str(), Movie, extension)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
  }
}

}  // namespace
}  // namespace quillmere::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  namespace fs = std::filesystem;
  fs::create_directories(quillmere::bench::Scratch());
  // Loads the module and starts its GUI, which a process does once.
  quillmere::bench::RunCli(
      {"run", "--seed", "1", "--rounds", "1", "--movie", (quillmere::bench::Scratch() / "warm.gif").string()});
  quillmere::bench::Register();
  quillmere::bench::MovieRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(quillmere::bench::Scratch());
  return 0;
}
