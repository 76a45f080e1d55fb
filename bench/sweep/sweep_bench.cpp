// SPDX-License-Identifier: MIT
// Wall time of one small sweep by thread count: the ratio of the 1-thread and
// 2-thread times is the sweep's parallel speed-up on this machine. And a
// design of 100 points given as a file against the grid of the same 100
// combinations: the same runs, so the ratio is the cost of the points.
//   build/<dir>/bench/sweep/quillmere_sweep_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"

namespace {

std::filesystem::path ScratchPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("quillmere-sweep-bench-" + std::to_string(::getpid()) + name);
}

// Runs the sweep with `options` into a fresh folder each time.
void TimeSweep(benchmark::State& state, std::vector<std::string> options) {
  const std::filesystem::path out = ScratchPath("");
  for (const char* a : {"--progress", "never", "--out"}) options.emplace_back(a);
  options.push_back(out.string());
  std::vector<std::string> args{"quillmere-cli", "sweep"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  for (auto _ : state) {
    std::filesystem::remove_all(out);
    std::ostringstream sink;
    if (quillmere::cli::Main(static_cast<int>(argv.size()), argv.data(), sink, sink) != 0) {
      state.SkipWithError("sweep failed");
    }
  }
  std::filesystem::remove_all(out);
}

// 24 runs of at most 10 rounds with the window's default distance parameter.
void Sweep(benchmark::State& state) {
  TimeSweep(state, {"--rounds", "10", "--dimsize", "1,2,4", "--replicates", "8", "--seed", "1", "--threads",
                    std::to_string(state.range(0))});
}
BENCHMARK(Sweep)->Arg(1)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Ten mutation probabilities by ten initial thresholds, 10 rounds each.
const char* const kTen = "0.05,0.15,0.25,0.35,0.45,0.55,0.65,0.75,0.85,0.95";

void HundredByGrid(benchmark::State& state) {
  TimeSweep(state, {"--pmutation", kTen, "--initial-dist", kTen, "--rounds", "10", "--seed", "1", "--threads", "2"});
  state.counters["runs/s"] =
      benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same 100 combinations, in the grid's order, as a points file.
void HundredByPoints(benchmark::State& state) {
  const std::filesystem::path design = ScratchPath(".csv");
  {
    std::ofstream file(design);
    file << "pmutation,initial-dist\n";
    std::istringstream values(std::string(kTen) + ",");
    std::vector<std::string> ten;
    for (std::string v; std::getline(values, v, ',');) ten.push_back(v);
    for (const auto& p : ten) {
      for (const auto& t : ten) file << p << ',' << t << '\n';
    }
  }
  TimeSweep(state, {"--points", design.string(), "--rounds", "10", "--seed", "1", "--threads", "2"});
  state.counters["runs/s"] =
      benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove(design);
}
BENCHMARK(HundredByGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(HundredByPoints)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
