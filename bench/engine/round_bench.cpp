// SPDX-License-Identifier: MIT
// One round of 2,500 trials at the window's default settings, per Distance Par
// item. Each iteration performs a one-round run (seeding, round, census, log),
// with no display.

#include <benchmark/benchmark.h>

#include <memory>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "scenarios/engine_scenarios.h"

namespace {

using namespace quillmere;

void BM_OneRound(benchmark::State& state) {
  Settings s;
  s.maxRounds = 1;
  s.distancePar = scenarios::kWindowDistances[static_cast<std::size_t>(static_cast<int>(state.range(0)))];
  const Settings settings = s;
  auto model = std::make_unique<Model>();
  DiscardLog log;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    FixedClock clock(seed++);
    Run run(*model, settings, clock.Read());
    LogWriter writer(log);
    run.Observe(writer);
    run.KeepScores(false);
    run.Execute();
  }
  state.SetLabel("distance " + DistanceParText(s.distancePar));
}
BENCHMARK(BM_OneRound)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One round with values beyond the window's items beside the window's
// DimSize 4 and exponent 4: every one is served by the same score kernel.
void BM_OneRoundOfValues(benchmark::State& state) {
  Settings s;
  s.maxRounds = 1;
  s.dimSize = static_cast<int>(state.range(0));
  s.distancePar = DistancePar::Exponent(static_cast<int>(state.range(1)));
  const Settings settings = s;
  auto model = std::make_unique<Model>();
  DiscardLog log;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    Run run(*model, settings, seed++);
    LogWriter writer(log);
    run.Observe(writer);
    run.Execute();
  }
  state.SetLabel("dimsize " + std::to_string(state.range(0)) + ", exponent " + std::to_string(state.range(1)));
}
BENCHMARK(BM_OneRoundOfValues)->Args({4, 4})->Args({3, 4})->Args({10, 4})->Args({4, 8})->Unit(benchmark::kMillisecond);

}  // namespace
