// SPDX-License-Identifier: MIT
// What a trial costs on larger tori and other radii: default settings
// (DimSize 2, Distance Par 4), seed 1, the side L and radius R varied. A run
// of three rounds is timed from the end of round 1 to the end of round 3, so
// the seeding and the counts' first build stay out; the figure is that time
// over the 2 L^2 trials. Memory is the kernel's (ring counts, padded grid,
// tables) plus the population and the visiting order, per agent.
//
//   build/default/bench/engine/quillmere_engine_bench --benchmark_filter=Tori

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "dynamics/score_kernel.h"
#include "model/initial_population.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when rounds 1 and 3 end.
class RoundClock final : public RunObserver {
 public:
  void RoundEnded(const RoundRecord& record) override {
    if (record.Round == 1) first = Clock::now();
    if (record.Round == 3) third = Clock::now();
  }
  Clock::time_point first{};
  Clock::time_point third{};
};

Settings TorusSettings(int side, int radius, int dimSizeItem) {
  Settings s;
  s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)];
  s.maxRounds = 3;
  s.side = side;
  s.radius = radius;
  return s;
}

std::size_t BytesPerAgent(const Settings& s) {
  auto model = std::make_unique<Model>();
  const Settings settings = s;
  FixedClock clock(1);
  DefaultValues(*model, settings, clock);
  ScoreKernel kernel;
  kernel.Load(*model, s.radius, s.neighbourhood);
  kernel.Use(s.distancePar);
  const auto agents = static_cast<std::size_t>(model->World.AgentCount());
  return (kernel.Bytes() + agents * (sizeof(TAgent) + sizeof(std::int32_t))) / agents;
}

void BM_Tori(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const auto radius = static_cast<int>(state.range(1));
  const auto dimSizeItem = static_cast<int>(state.range(2));
  const Settings s = TorusSettings(side, radius, dimSizeItem);
  double seconds = 0.0;
  for (auto _ : state) {
    auto model = std::make_unique<Model>();
    const Settings settings = s;
    FixedClock clock(1);
    DiscardLog log;
    RoundClock rounds;
    Run run(*model, settings, clock.Read());
    LogWriter writer(log);
    run.Observe(writer);
    run.KeepScores(false);
    run.Observe(rounds);
    run.Execute();
    seconds = std::chrono::duration<double>(rounds.third - rounds.first).count();
    state.SetIterationTime(seconds);
  }
  state.counters["ns_per_trial"] = 1e9 * seconds / (2.0 * side * side);
  state.counters["bytes_per_agent"] = static_cast<double>(BytesPerAgent(s));
  state.SetLabel("L " + std::to_string(side) + ", R " + std::to_string(radius) + ", DimSize " +
                 std::to_string(s.dimSize));
}

// Sides 50, 200 and 1,000; the radii that fit each side (499 would take
// minutes a round at L = 1,000: an accepted change there updates half the
// torus); DimSize 2 and 4.
void ToriArguments(benchmark::internal::Benchmark* bench) {
  for (int dimSizeItem : {1, 2}) {
    for (int side : {50, 200, 1000}) {
      for (int radius : {1, 6, 24, 63, 64, 99}) {
        if (radius <= LargestRadius(side)) bench->Args({side, radius, dimSizeItem});
      }
    }
  }
}
BENCHMARK(BM_Tori)->Apply(ToriArguments)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::bench
