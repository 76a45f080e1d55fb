// SPDX-License-Identifier: MIT
// What the window adds to a run: the same whole run (same seed, same
// settings) with no display, and through the window's "Start" with its map,
// chart, boxes and log on screen, measured alternately in one process so
// both see the same machine. Off screen unless a platform is chosen.
//
//   build/default/bench/window/quillmere_window_bench
//
// BM_WindowOverHeadless runs at the instant pace and reports both times and
// their ratio, in wall time and in the main thread's CPU time (steadier on a
// busy machine, and the window draws on that thread alone); its Time column
// is the window's run. BM_WatchedRun runs the default settings at each pace
// and reports the frames pushed and the wall time per round.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

#include "app/layout_look.h"
#include "app/morvelin.h"
#include "app/screen_pusher.h"
#include "app/window_items.h"
#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "view/fonts.h"

namespace {

using namespace quillmere;
using app::ItemOf;
using app::kDistanceParValues;
using Clock = std::chrono::steady_clock;

struct Cost {
  double wall = 0.0;  // seconds
  double cpu = 0.0;   // seconds of this thread
  Cost& operator+=(const Cost& c) {
    wall += c.wall;
    cpu += c.cpu;
    return *this;
  }
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class Work>
Cost Measure(Work work) {
  const auto wallStart = Clock::now();
  const double cpuStart = ThreadCpuSeconds();
  work();
  return Cost{std::chrono::duration<double>(Clock::now() - wallStart).count(), ThreadCpuSeconds() - cpuStart};
}

constexpr std::uint64_t kSeed = 1;

Settings WithDistance(int distanceParItem) {
  Settings s;
  s.distancePar = kDistanceParValues[static_cast<std::size_t>(distanceParItem)];
  return s;
}

Cost HeadlessRun(const Settings& s) {
  auto model = std::make_unique<Model>();
  DiscardLog log;
  return Measure([&] {
    Run run(*model, s, kSeed);
    LogWriter writer(log);
    run.Observe(writer);
    run.Execute();
  });
}

Cost WindowRun(app::TForm1& form) {
  return Measure([&] { form.BitBtn1Click(form.BitBtn1); });
}

void BM_WindowOverHeadless(benchmark::State& state) {
  const Settings s = WithDistance(static_cast<int>(state.range(0)));
  app::TForm1 form(std::make_unique<FixedClock>(kSeed));
  form.SetPace(app::RunPace::Instant);
  form.RadioGroup5->SetItemIndex(ItemOf(kDistanceParValues, s.distancePar).value_or(0));
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  Cost headless;
  Cost window;
  for (auto _ : state) {
    headless += HeadlessRun(s);
    const Cost w = WindowRun(form);
    window += w;
    state.SetIterationTime(w.wall);
    state.PauseTiming();
    form.Memo1->clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["headless_ms"] = 1000.0 * headless.wall / n;
  state.counters["window_ms"] = 1000.0 * window.wall / n;
  state.counters["ratio"] = window.wall / headless.wall;
  state.counters["cpu_ratio"] = window.cpu / headless.cpu;
  state.SetLabel("distance " + DistanceParText(s.distancePar));
}
// The window's default settings, and the cheapest distance, where the
// window's own cost stands out most.
BENCHMARK(BM_WindowOverHeadless)->Arg(5)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WatchedRun(benchmark::State& state) {
  const auto pace = static_cast<app::RunPace>(state.range(0));
  app::TForm1 form(std::make_unique<FixedClock>(kSeed));
  form.SetPace(pace);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  double wall = 0.0;
  std::int64_t frames = 0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    const std::int64_t pushesBefore = form.Pusher().Pushes();
    const Cost w = WindowRun(form);
    wall += w.wall;
    frames += form.Pusher().Pushes() - pushesBefore;
    rounds += form.Edit1->text().toLongLong();
    state.SetIterationTime(w.wall);
    state.PauseTiming();
    form.Memo1->clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rounds"] = static_cast<double>(rounds) / static_cast<double>(state.iterations());
  state.counters["frames_per_round"] = static_cast<double>(frames) / static_cast<double>(rounds);
  state.counters["ms_per_round"] = 1000.0 * wall / static_cast<double>(rounds);
  state.SetLabel(std::string(app::NameOf(pace).key));
}
// A default run watched at each pace; a classic run lasts seconds, so one
// run is enough there.
BENCHMARK(BM_WatchedRun)
    ->Arg(static_cast<int>(app::RunPace::Classic))
    ->Arg(static_cast<int>(app::RunPace::Quick))
    ->Arg(static_cast<int>(app::RunPace::Instant))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // The benchmark sets the paces it measures; the user's remembered one stays.
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  app::UseClassicStyle();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
