// SPDX-License-Identifier: MIT
// What the region statistics, the region-size distribution and the spatial
// correlation (distances 1..24) add to a run when they are taken after every
// round (as the tables do): a default run with and without them, alternately
// in one benchmark so both see the same machine (CPU time of the thread),
// and one measurement of a starting population alone (its many small
// regions are the costliest case).
//
//   build/default/bench/engine/quillmere_engine_bench --benchmark_filter='Regions|RegionSizes|Correlation'

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string_view>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "model/initial_population.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"
#include "stats/regions.h"

namespace quillmere::bench {
namespace {

class RegionsEveryRound final : public RunObserver {
 public:
  void RunStarted(const RunStart& start) override { benchmark::DoNotOptimize(counter_.Measure(start.round0.model)); }
  void RoundEnded(const RoundRecord& record) override { benchmark::DoNotOptimize(counter_.Measure(record.model)); }

 private:
  RegionCounter counter_;
};

class RegionSizesEveryRound final : public RunObserver {
 public:
  void RunStarted(const RunStart& start) override { Measure(start.round0.model); }
  void RoundEnded(const RoundRecord& record) override { Measure(record.model); }

 private:
  void Measure(const Model& model) {
    const RegionSizes sizes = MeasureRegionSizes(counter_, model);
    benchmark::DoNotOptimize(sizes.byStrategy.data());
  }
  RegionCounter counter_;
};

class CorrelationEveryRound final : public RunObserver {
 public:
  void RunStarted(const RunStart& start) override { Measure(start.round0.model); }
  void RoundEnded(const RoundRecord& record) override { Measure(record.model); }

 private:
  void Measure(const Model& model) {
    const SpatialCorrelation correlation = counter_.Measure(model, 24);
    benchmark::DoNotOptimize(correlation.sameStrategy.data());
  }
  CorrelationCounter counter_;
};

// CPU time of this thread: steadier than wall time on a shared machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double RunSeconds(Model& model, RunObserver* observer) {
  const Settings defaults;
  const Settings settings = defaults;
  FixedClock clock(1);
  DiscardLog log;
  Run run(model, settings, clock.Read());
  LogWriter writer(log);
  run.Observe(writer);
  run.KeepScores(false);
  if (observer != nullptr) run.Observe(*observer);
  const double start = ThreadSeconds();
  run.Execute();
  return ThreadSeconds() - start;
}

// Default runs without and with `observer`, alternately; the overhead is their ratio less one.
void OverDefaultRun(benchmark::State& state, RunObserver& observer, const char* measuredName) {
  auto model = std::make_unique<Model>();
  double plain = 0.0;
  double measured = 0.0;
  for (auto _ : state) {
    plain += RunSeconds(*model, nullptr);
    const double withMeasure = RunSeconds(*model, &observer);
    measured += withMeasure;
    state.SetIterationTime(withMeasure);
  }
  state.counters["plain_ms"] = 1000.0 * plain / static_cast<double>(state.iterations());
  state.counters[measuredName] = 1000.0 * measured / static_cast<double>(state.iterations());
  state.counters["overhead_pct"] = 100.0 * (measured - plain) / plain;
}

void BM_RegionsOverDefaultRun(benchmark::State& state) {
  RegionsEveryRound regions;
  OverDefaultRun(state, regions, "with_regions_ms");
}
BENCHMARK(BM_RegionsOverDefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RegionSizesOverDefaultRun(benchmark::State& state) {
  RegionSizesEveryRound sizes;
  OverDefaultRun(state, sizes, "with_region_sizes_ms");
}
BENCHMARK(BM_RegionSizesOverDefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CorrelationOverDefaultRun(benchmark::State& state) {
  CorrelationEveryRound correlation;
  OverDefaultRun(state, correlation, "with_correlation_ms");
}
BENCHMARK(BM_CorrelationOverDefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RegionsOfOnePopulation(benchmark::State& state) {
  auto model = std::make_unique<Model>();
  const Settings defaults;
  const Settings settings = defaults;
  FixedClock clock(1);
  DefaultValues(*model, settings, clock);
  RegionCounter counter;
  for (auto _ : state) benchmark::DoNotOptimize(counter.Measure(*model));
}
BENCHMARK(BM_RegionsOfOnePopulation)->Unit(benchmark::kMicrosecond);

void BM_CorrelationOfOnePopulation(benchmark::State& state) {
  auto model = std::make_unique<Model>();
  const Settings defaults;
  const Settings settings = defaults;
  FixedClock clock(1);
  DefaultValues(*model, settings, clock);
  CorrelationCounter counter;
  for (auto _ : state) benchmark::DoNotOptimize(counter.Measure(*model, 24).sameStrategy.data());
}
BENCHMARK(BM_CorrelationOfOnePopulation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere::bench
