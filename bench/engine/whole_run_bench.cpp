// SPDX-License-Identifier: MIT
// Whole runs (seeding, rounds until a stop rule holds, census, entropy, log;
// no display) at each scenario's settings, by the fast engine and by the
// plain reference transcription, on the same seed: the same work, bit for bit.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "ratio_reporter.h"
#include "reference/reference_run.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::bench {
namespace {

using scenarios::kScenarios;
using scenarios::kSeed;
using scenarios::Scenario;

void FastRun(benchmark::State& state, const Settings& settings) {
  auto model = std::make_unique<Model>();
  const Settings fixed = settings;
  DiscardLog log;
  std::int32_t rounds = 0;
  DecisionCounts decisions;
  for (auto _ : state) {
    FixedClock clock(kSeed);
    Run run(*model, fixed, clock.Read());
    LogWriter writer(log);
    run.Observe(writer);
    run.KeepScores(false);  // as the front-ends run
    rounds = run.Execute().rounds;
    decisions = run.Decisions();
  }
  state.counters["rounds"] = rounds;
  // The share of trials (with flips) whose decision needed the exact sums.
  state.counters["exact_pct"] =
      decisions.trials == 0 ? 0.0
                            : 100.0 * static_cast<double>(decisions.exact) / static_cast<double>(decisions.trials);
}

void ReferenceRun(benchmark::State& state, const Settings& settings) {
  auto model = std::make_unique<Model>();
  std::int32_t rounds = 0;
  for (auto _ : state) rounds = reference::ExecuteRun(*model, settings, kSeed).rounds;
  state.counters["rounds"] = rounds;
}

void RegisterWholeRuns() {
  for (const Scenario& scenario : kScenarios) {
    const std::string name(scenario.name);
    benchmark::RegisterBenchmark(("WholeRun/reference/" + name).c_str(), ReferenceRun, scenario.settings)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WholeRun/fast/" + name).c_str(), FastRun, scenario.settings)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace quillmere::bench

int main(int argc, char** argv) {
  // The ratio table follows console output; other formats keep the library's own reporter.
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument.starts_with("--benchmark_format=") && argument != "--benchmark_format=console") console = false;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quillmere::bench::RegisterWholeRuns();
  quillmere::bench::RatioReporter reporter;
  if (console) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
