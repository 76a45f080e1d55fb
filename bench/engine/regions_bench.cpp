// What the region statistics add to a run when they are taken after every
// round (as the tables do): a default run with and without them, alternately
// in one benchmark so both see the same machine (CPU time of the thread),
// and one measurement of a starting population alone (its many small
// regions are the costliest case).
//
//   build/default/bench/engine/quillmere_engine_bench --benchmark_filter=Regions

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string_view>

#include "dynamics/run.h"
#include "model/initial_population.h"
#include "stats/regions.h"

namespace quillmere::bench {
namespace {

class DiscardLog final : public RunLog {
 public:
  void Append(std::string_view) override {}
};

class RegionsEveryRound final : public RunObserver {
 public:
  void RunStarted(const RunStart& start) override { benchmark::DoNotOptimize(counter_.Measure(start.round0.model)); }
  void RoundEnded(const RoundRecord& record) override { benchmark::DoNotOptimize(counter_.Measure(record.model)); }

 private:
  RegionCounter counter_;
};

// CPU time of this thread: steadier than wall time on a shared machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double RunSeconds(Model& model, RunObserver* observer) {
  const Settings defaults;
  FixedSettings settings(defaults);
  FixedClock clock(1);
  NoDisplay display;
  DiscardLog log;
  Run run(model, settings, clock, display, log);
  run.KeepScores(false);
  if (observer != nullptr) run.Observe(*observer);
  const double start = ThreadSeconds();
  run.Execute();
  return ThreadSeconds() - start;
}

void BM_RegionsOverDefaultRun(benchmark::State& state) {
  auto model = std::make_unique<Model>();
  RegionsEveryRound regions;
  double plain = 0.0;
  double measured = 0.0;
  for (auto _ : state) {
    plain += RunSeconds(*model, nullptr);
    const double withRegions = RunSeconds(*model, &regions);
    measured += withRegions;
    state.SetIterationTime(withRegions);
  }
  state.counters["plain_ms"] = 1000.0 * plain / static_cast<double>(state.iterations());
  state.counters["with_regions_ms"] = 1000.0 * measured / static_cast<double>(state.iterations());
  state.counters["overhead_pct"] = 100.0 * (measured - plain) / plain;
}
BENCHMARK(BM_RegionsOverDefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RegionsOfOnePopulation(benchmark::State& state) {
  auto model = std::make_unique<Model>();
  const Settings defaults;
  FixedSettings settings(defaults);
  FixedClock clock(1);
  DefaultValues(*model, settings, clock);
  RegionCounter counter;
  for (auto _ : state) benchmark::DoNotOptimize(counter.Measure(*model));
}
BENCHMARK(BM_RegionsOfOnePopulation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere::bench
