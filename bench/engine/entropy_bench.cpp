// SPDX-License-Identifier: MIT
// What the entropy costs a run: on the 50 x 50 world, whose terms are each
// formed once, and on others, where they come from the integer logarithm as
// they are met. The worst case for its share: "nb" (the cheapest score)
// and DimSize 4 (up to 16 terms a round). Each iteration runs the whole run,
// then forms again the entropy of every census the run took, many times over:
// `entropy_share` is that time over the run's, each repetition on a fresh
// thread so that the engine's cache of recent terms starts empty as in the
// run; `uncached_share` forms every term from the logarithm (a bound for runs
// whose counts never repeat). EntropyPerCensus times the entropy of those
// censuses alone, over and over on one thread (terms formed or cached).
//
//   build/default/bench/engine/quillmere_engine_bench --benchmark_filter=Entropy

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "numeric/extended_log.h"
#include "numeric/extended_sum.h"
#include "scenarios/engine_scenarios.h"
#include "stats/entropy.h"

namespace quillmere::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Every census of a run, as the entropy's histogram.
class Censuses final : public RunObserver {
 public:
  void RunStarted(const RunStart& start) override { Record(start.round0.model); }
  void RoundEnded(const RoundRecord& record) override { Record(record.model); }
  std::vector<std::array<std::int32_t, 16>> histograms;

 private:
  void Record(const Model& model) {
    std::array<std::int32_t, 16> counts{};
    for (int s = 1; s <= model.StrategyCount; ++s) counts[static_cast<std::size_t>(s - 1)] = model.Freq[s];
    histograms.push_back(counts);
  }
};

// The entropy as the engine forms it on other sizes, without its cache.
double UncachedEntropy(const std::array<std::int32_t, 16>& counts, std::int32_t agents) {
  double H = 0.0;
  for (const std::int32_t count : counts) {
    if (count <= 0) continue;
    const double p = static_cast<double>(count) / agents;
    H = AddExtended(H, ExtendedProduct(ToExtended(p), NegatedLogarithm(p)));
  }
  return H;
}

Settings WorstCase(int side) {
  Settings s;
  s.side = side;
  s.distancePar = DistancePar::Nb();
  s.dimSize = 4;
  return s;
}

void BM_EntropyShare(benchmark::State& state) {
  const Settings s = WorstCase(static_cast<int>(state.range(0)));
  constexpr int kRepeats = 20;
  const std::int32_t agents = s.side * s.side;
  double share = 0.0;
  double uncachedShare = 0.0;
  for (auto _ : state) {
    auto model = std::make_unique<Model>();
    const Settings settings = s;
    FixedClock clock(1);
    DiscardLog log;
    Censuses censuses;
    Run run(*model, settings, clock.Read());
    LogWriter writer(log);
    run.Observe(writer);
    run.Observe(censuses);
    const Clock::time_point start = Clock::now();
    run.Execute();
    const Clock::time_point ran = Clock::now();
    const auto& histograms = censuses.histograms;
    double sum = 0.0;
    // Timed inside each thread: starting a thread costs more than a small torus's run.
    Clock::duration cachedTime{};
    for (int i = 0; i < kRepeats; ++i) {
      std::thread([&] {
        const Clock::time_point begin = Clock::now();
        for (const auto& counts : histograms) sum += EntropyOfCounts(counts.data(), 16, agents);
        cachedTime += Clock::now() - begin;
      }).join();
    }
    const Clock::time_point cached = Clock::now();
    for (int i = 0; i < kRepeats; ++i) {
      for (const auto& counts : histograms) sum += UncachedEntropy(counts, agents);
    }
    benchmark::DoNotOptimize(sum);
    const Clock::time_point uncached = Clock::now();
    const double runSeconds = std::chrono::duration<double>(ran - start).count();
    share = std::chrono::duration<double>(cachedTime).count() / kRepeats / runSeconds;
    uncachedShare = std::chrono::duration<double>(uncached - cached).count() / kRepeats / runSeconds;
  }
  state.counters["entropy_share"] = share;
  state.counters["uncached_share"] = uncachedShare;
}
BENCHMARK(BM_EntropyShare)->Arg(7)->Arg(25)->Arg(50)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_EntropyPerCensus(benchmark::State& state) {
  const Settings s = WorstCase(static_cast<int>(state.range(0)));
  auto model = std::make_unique<Model>();
  FixedClock clock(1);
  Censuses censuses;
  Run run(*model, s, clock.Read());
  run.Observe(censuses);
  run.Execute();
  const auto& histograms = censuses.histograms;
  const std::int32_t agents = s.side * s.side;
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& counts : histograms) sum += EntropyOfCounts(counts.data(), 16, agents);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(histograms.size()));
}
BENCHMARK(BM_EntropyPerCensus)->Arg(25)->Arg(50);

}  // namespace
}  // namespace quillmere::bench
