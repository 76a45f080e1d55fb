// SPDX-License-Identifier: MIT
// What checkpoints cost, measured side by side in each iteration and given as
// counters: writing one of a million-agent world (side 1,000, the window's
// radius of 24) against one round at that size, and a run at the window's
// defaults with a checkpoint file written after every round against the same
// run without. The runs keep no per-agent scores, as the front-ends' runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "model/checkpoint_file.h"

namespace quillmere::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string TemporaryPath() {
  return (std::filesystem::temp_directory_path() / "quillmere_checkpoint_bench.checkpoint").string();
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Times the last round of a run, and keeps a checkpoint file after every round when asked.
class CheckpointWriter final : public RunObserver {
 public:
  explicit CheckpointWriter(bool write) : write_(write) {}
  void RoundEnded(const RoundRecord&) override { lastRound = Seconds(roundStart_); }
  void RoundSettled(const SettledRound& settled) override {
    const auto start = Clock::now();
    if (write_ && WriteCheckpointFile(path_, settled.run.Checkpoint(), "bench")) std::abort();
    lastWrite = Seconds(start);
    roundStart_ = Clock::now();
  }
  void RunStarted(const RunStart&) override { roundStart_ = Clock::now(); }
  double lastRound = 0.0;
  double lastWrite = 0.0;

 private:
  bool write_;
  std::string path_ = TemporaryPath();
  Clock::time_point roundStart_ = Clock::now();
};

void BM_CheckpointOfAMillionAgentsAgainstOneRound(benchmark::State& state) {
  Settings s;
  s.maxRounds = 2;
  s.side = 1000;
  s.radius = 24;
  const Settings settings = s;
  auto model = std::make_unique<Model>();
  DiscardLog log;
  double round = 0.0;
  double write = 0.0;
  for (auto _ : state) {
    FixedClock clock(1);
    CheckpointWriter writer(true);
    Run run(*model, settings, clock.Read());
    LogWriter logWriter(log);
    run.Observe(logWriter);
    run.KeepScores(false);  // as the front-ends run
    run.Observe(writer);
    run.Execute();
    round += writer.lastRound;  // round 2
    write += writer.lastWrite;  // after round 2
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["round_s"] = round / n;
  state.counters["write_s"] = write / n;
  state.counters["write_over_round"] = write / round;
  std::filesystem::remove(TemporaryPath());
}
BENCHMARK(BM_CheckpointOfAMillionAgentsAgainstOneRound)->Unit(benchmark::kSecond)->Iterations(2);

double TimedRun(const Settings& settings, Model& model, bool write) {
  FixedClock clock(1);
  DiscardLog log;
  CheckpointWriter writer(write);
  Run run(model, settings, clock.Read());
  LogWriter logWriter(log);
  run.Observe(logWriter);
  run.KeepScores(false);  // as the front-ends run
  run.Observe(writer);
  const auto start = Clock::now();
  run.Execute();
  return Seconds(start);
}

void BM_DefaultRunWithACheckpointEveryRound(benchmark::State& state) {
  const Settings settings{};
  auto model = std::make_unique<Model>();
  double plain = 0.0;
  double checkpointed = 0.0;
  for (auto _ : state) {
    plain += TimedRun(settings, *model, false);
    checkpointed += TimedRun(settings, *model, true);
  }
  state.counters["plain_ms"] = 1e3 * plain / static_cast<double>(state.iterations());
  state.counters["every_round_ms"] = 1e3 * checkpointed / static_cast<double>(state.iterations());
  state.counters["extra_percent"] = 100.0 * (checkpointed - plain) / plain;
  std::filesystem::remove(TemporaryPath());
}
BENCHMARK(BM_DefaultRunWithACheckpointEveryRound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::bench
