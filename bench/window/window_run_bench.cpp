// What the window adds to a run: the same whole run (same seed, same
// settings) with no display, and through the window's "Start" with its map,
// chart, boxes and log on screen, measured alternately in one process so
// both see the same machine. Off screen unless a platform is chosen.
//
//   build/default/bench/window/quillmere_window_bench
//
// BM_WindowOverHeadless reports both times and their ratio; its Time column
// is the window's run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <QApplication>
#include <QByteArray>
#include <QTest>

#include "app/layout_look.h"
#include "app/morvelin.h"
#include "dynamics/run.h"
#include "view/fonts.h"

namespace {

using namespace quillmere;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 1;

class DiscardLog final : public RunLog {
 public:
  void Append(std::string_view) override {}
};

Settings WithDistance(int distanceParItem) {
  Settings s;
  s.distanceParItem = distanceParItem;
  return s;
}

double HeadlessSeconds(const Settings& s) {
  auto model = std::make_unique<Model>();
  FixedSettings settings(s);
  FixedClock clock(kSeed);
  NoDisplay display;
  DiscardLog log;
  const auto start = Clock::now();
  Run(*model, settings, clock, display, log).Execute();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double WindowSeconds(app::TForm1& form) {
  const auto start = Clock::now();
  form.BitBtn1Click(form.BitBtn1);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_WindowOverHeadless(benchmark::State& state) {
  const Settings s = WithDistance(static_cast<int>(state.range(0)));
  app::TForm1 form(std::make_unique<FixedClock>(kSeed));
  form.RadioGroup5->SetItemIndex(s.distanceParItem);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  double headless = 0.0;
  double window = 0.0;
  for (auto _ : state) {
    const double h = HeadlessSeconds(s);
    const double w = WindowSeconds(form);
    headless += h;
    window += w;
    state.SetIterationTime(w);
    state.PauseTiming();
    form.Memo1->clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["headless_ms"] = 1000.0 * headless / n;
  state.counters["window_ms"] = 1000.0 * window / n;
  state.counters["ratio"] = window / headless;
  state.SetLabel(std::string("distance ") + std::string(kDistanceParItems[static_cast<std::size_t>(s.distanceParItem)]));
}
// The window's default settings, and the cheapest distance, where the
// window's own cost stands out most.
BENCHMARK(BM_WindowOverHeadless)
    ->Arg(static_cast<int>(DistanceParItem::E4))
    ->Arg(static_cast<int>(DistanceParItem::Nb))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  app::UseClassicStyle();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
