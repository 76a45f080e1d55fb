// SPDX-License-Identifier: MIT
#pragma once
// Windows with a fixed seed, and the same runs and pictures made headless
// through the engine and the views, for comparison with what the window shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QContextMenuEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "app/morvelin.h"
#include "app/window_items.h"
#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "model/initial_population.h"
#include "view/chart_view.h"
#include "view/map_view.h"
#include "view/raster_canvas.h"
#include "view/view_display.h"

namespace quillmere::app::test {

inline constexpr std::uint64_t kSeed = 20240601;
inline constexpr TSize kOuterSize{700, 620};

// Time for a watched run that passes only when the run waits: paced runs
// take no longer than the engine needs, and their timing is exact.
class VirtualPaceClock final : public PaceClock {
 public:
  Clock::time_point Now() const override { return now; }
  void SleepUntil(Clock::time_point deadline) override { now = std::max(now, deadline); }
  Clock::time_point now{};
};

// A window whose every seeding draws from kSeed, at the given pace (most
// tests only want a run's outcome).
inline std::unique_ptr<TForm1> MakeForm(RunPace pace = RunPace::Instant,
                                        std::unique_ptr<PaceClock> paceClock = nullptr) {
  auto form = std::make_unique<TForm1>(std::make_unique<FixedClock>(kSeed), std::move(paceClock));
  form->SetPace(pace);
  return form;
}

inline void ShowAndWait(TForm1& form) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

// The window's defaults, but with the cheap "nb" distance so runs are short.
inline Settings QuickSettings() {
  Settings s;
  s.distancePar = kDistanceParValues[0];
  return s;
}

template <class Values, class Value>
int IndexOf(const Values& values, Value value) {
  return static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
}

// Clicks an item on its round mark, as a user would.
inline void ClickItem(RadioGroup& group, int index) {
  QRadioButton& item = group.Item(index);
  QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(5, item.height() / 2));
}

// Selects the window's items for these settings.
inline void Choose(TForm1& form, const Settings& s) {
  const auto click = &ClickItem;
  click(*form.RadioGroup1, IndexOf(kRoundsValues, s.maxRounds));
  click(*form.RadioGroup2, IndexOf(kPMutationValues, s.pMutation));
  click(*form.RadioGroup3, IndexOf(kDimSizeValues, s.dimSize));
  click(*form.RadioGroup4, IndexOf(kInitialDistValues, s.initialDist));
  click(*form.RadioGroup5, IndexOf(kDistanceParValues, s.distancePar));
}

// A right click's request for a context menu at `at` on `widget`.
inline void RequestContextMenu(QWidget& widget, QPoint at) {
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  QCoreApplication::sendEvent(&widget, &request);
}

inline std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
  const QString text = memo.toPlainText();
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

inline TColor ColorAt(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 | static_cast<TColor>(qBlue(rgb)) << 16;
}

// The colours inside the 2,500 cells of a map picture.
inline std::set<TColor> CellColors(const QImage& map) {
  std::set<TColor> colors;
  for (int X = 1; X <= kGridSize; ++X)
    for (int Y = 1; Y <= kGridSize; ++Y) colors.insert(ColorAt(map, 8 * (X - 1) + 4, 8 * (Y - 1) + 4));
  return colors;
}

inline bool SamePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// What the window system has of a widget: the window's pixels at its place.
inline QImage OnScreen(QWidget& widget) {
  QWidget* window = widget.window();
  const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
  return shot.copy(QRect(widget.mapTo(window, QPoint(0, 0)), widget.size()));
}

class LinesLog final : public RunLog {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

struct HeadlessRun {
  std::vector<std::string> log;
  RunResult result;
  QImage map;
  QImage chart;
};

// The same run without the window: the engine with the views on raster images.
inline HeadlessRun RunHeadless(const Settings& s, std::uint64_t seed, char decimalSeparator = '.') {
  auto model = std::make_unique<Model>();
  RasterCanvas map(MapWidth, MapHeight, clBlack);
  RasterCanvas chart(ChartWidth, ChartHeight, clWhite);
  ViewDisplay display(map, chart, *model, [] { return kOuterSize; });
  LinesLog log;
  LogWriter writer(log, decimalSeparator);
  Run run(*model, s, seed);
  run.Observe(writer);
  run.Observe(display);
  const RunResult result = run.Execute();
  return {log.lines, result, map.Image().copy(), chart.Image().copy()};
}

// What a paint of the map view shows for a seeding from seed.
inline QImage SeededMap(const Settings& s, std::uint64_t seed) {
  auto model = std::make_unique<Model>();
  FixedClock clock(seed);
  DefaultValues(*model, s, clock);
  RasterCanvas canvas(MapWidth, MapHeight, clBlack);
  MapView view(canvas, *model, [] { return kOuterSize; });
  view.StrategyMap();
  view.DrawMap();
  return canvas.Image().copy();
}

inline QImage EmptyChart() {
  Model model;
  RasterCanvas canvas(ChartWidth, ChartHeight, clWhite);
  ChartView view(canvas, model, [] { return kOuterSize; });
  view.ProcessFrame();
  return canvas.Image().copy();
}

}  // namespace quillmere::app::test
