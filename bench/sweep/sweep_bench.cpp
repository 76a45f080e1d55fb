// Wall time of one small sweep by thread count: the ratio of the 1-thread and
// 2-thread times is the sweep's parallel speed-up on this machine.
//   build/<dir>/bench/sweep/quillmere_sweep_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"

namespace {

// 24 runs of at most 10 rounds with the window's default distance parameter.
void Sweep(benchmark::State& state) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("quillmere-sweep-bench-" + std::to_string(::getpid()));
  const std::string threads = std::to_string(state.range(0));
  for (auto _ : state) {
    std::filesystem::remove_all(out);
    const std::vector<std::string> args{"quillmere-cli", "sweep", "--rounds", "10",        "--dimsize", "1,2,4",
                                        "--replicates",  "8",     "--seed",   "1",         "--threads", threads,
                                        "--progress",    "never", "--out",    out.string()};
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream sink;
    if (quillmere::cli::Main(static_cast<int>(argv.size()), argv.data(), sink, sink) != 0) {
      state.SkipWithError("sweep failed");
    }
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(Sweep)->Arg(1)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
