// SPDX-License-Identifier: MIT
// What a trial costs in the other spaces beside the window's torus with
// diamond rings, measured side by side in the same benchmark: the square's
// rings against the diamond's at the same radius (default settings:
// DimSize 2, Distance Par 4), and a random network of mean degree 4 at
// radius 1 against the diamond's "nb". Each figure is a run of three rounds
// timed from the end of round 1 to the end of round 3 (the seeding and the
// first sums left out) over its 2 L^2 trials, in processor time (a shared
// machine's other work stays out); the two runs take turns, nine times
// each, and the medians are compared.
//
//   build/default/bench/engine/quillmere_engine_bench --benchmark_filter=Spaces

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "scenarios/network_scenarios.h"

namespace quillmere::bench {
namespace {

class RoundClock final : public RunObserver {
 public:
  void RoundEnded(const RoundRecord& record) override {
    if (record.Round == 1) first = std::clock();
    if (record.Round == 3) third = std::clock();
  }
  std::clock_t first = 0;
  std::clock_t third = 0;
};

// Nanoseconds per trial of rounds 2 and 3.
double TrialNanoseconds(const Settings& settings) {
  auto model = std::make_unique<Model>();
  DiscardLog log;
  LogWriter writer(log);
  RoundClock rounds;
  Run run(*model, settings, 1);
  run.Observe(writer);
  run.Observe(rounds);
  run.KeepScores(false);
  run.Execute();
  const double seconds = static_cast<double>(rounds.third - rounds.first) / CLOCKS_PER_SEC;
  return 1e9 * seconds / (2.0 * settings.side * settings.side);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Compare(benchmark::State& state, const Settings& diamond, const Settings& other) {
  constexpr int kTurns = 9;
  std::vector<double> diamondTimes;
  std::vector<double> otherTimes;
  for (auto _ : state) {
    for (int turn = 0; turn < kTurns; ++turn) {
      diamondTimes.push_back(TrialNanoseconds(diamond));
      otherTimes.push_back(TrialNanoseconds(other));
    }
  }
  const double d = Median(diamondTimes);
  const double o = Median(otherTimes);
  state.counters["diamond_ns"] = d;
  state.counters["other_ns"] = o;
  state.counters["ratio"] = o / d;
}

Settings Torus(int side, int radius, Neighbourhood neighbourhood, const DistancePar& distance) {
  Settings s;
  s.maxRounds = 3;
  s.side = side;
  s.radius = radius;
  s.neighbourhood = neighbourhood;
  s.distancePar = distance;
  return s;
}

// The square against the diamond at the same side and radius.
void BM_SpacesSquare(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const auto radius = static_cast<int>(state.range(1));
  const DistancePar distance = Settings{}.distancePar;
  Compare(state, Torus(side, radius, Neighbourhood::Diamond, distance),
          Torus(side, radius, Neighbourhood::Square, distance));
  state.SetLabel("square / diamond, L " + std::to_string(side) + ", R " + std::to_string(radius));
}
BENCHMARK(BM_SpacesSquare)
    ->Args({200, 1})
    ->Args({200, 6})
    ->Args({200, 24})
    ->Args({50, 24})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A random network of mean degree 4 over the side x side agents at radius 1,
// "nb" (exponent -1 here) or an exponent, against the diamond's "nb".
void BM_SpacesNetwork(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const auto exponent = static_cast<int>(state.range(1));
  const DistancePar distance = exponent < 0 ? DistancePar::Nb() : DistancePar::Exponent(exponent);
  const std::int32_t agents = side * side;
  const auto network = scenarios::NetworkOf(agents, scenarios::RandomEdges(agents, 2 * std::int64_t{agents}, 1));
  Settings onNetwork = Torus(side, 1, Neighbourhood::Diamond, distance);
  onNetwork.network = network;
  Compare(state, Torus(side, 1, Neighbourhood::Diamond, DistancePar::Nb()), onNetwork);
  state.SetLabel("network of mean degree 4, R 1, distance " + DistanceParText(distance) + " / diamond nb, L " +
                 std::to_string(side));
}
BENCHMARK(BM_SpacesNetwork)->Args({200, -1})->Args({200, 4})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::bench
