/*
 * Draws a run's map and chart into in-memory images. Start must come first: it paints the map and
 * fills shown_, which Map compares with the model so that it redraws just the changed cells.
 * EndRound extends the chart.
 */
#include "cli/run_canvases.h"

namespace quillmere::cli {
namespace {

// The main window's outer size as laid out: the far corner of the views'
// background rectangles.
constexpr TSize kWindowOuterSize{700, 620};

// Turns 1-based coordinates into a row-by-row index: (1, 1) gives 0 and (1, 2) gives kGridSize.
std::size_t CellIndex(int X, int Y) { return static_cast<std::size_t>((Y - 1) * kGridSize + (X - 1)); }

}  // namespace

RunCanvases::RunCanvases(const Model& model)
    : model_(model),
      map_(MapWidth, MapHeight, clBlack),
      chart_(ChartWidth, ChartHeight, clWhite),
      mapView_(map_, model, [] { return kWindowOuterSize; }),
      chartView_(chart_, model, [] { return kWindowOuterSize; }) {}

void RunCanvases::Start() {
  mapView_.StrategyMap();
  mapView_.DrawMap();
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) shown_[CellIndex(X, Y)] = model_.StrategyNo(X, Y);
  }
  chartView_.ProcessFrame();
}

void RunCanvases::EndRound(std::int32_t round) { chartView_.DrawProcess(round); }

const QImage& RunCanvases::Map() {
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      const std::uint8_t strategy = model_.StrategyNo(X, Y);
      // A cell that changed and changed back between two calls still matches shown_ and is not
      // redrawn.
      if (shown_[CellIndex(X, Y)] == strategy) continue;
      shown_[CellIndex(X, Y)] = strategy;
      mapView_.DrawAgent(X, Y);
    }
  }
  return map_.Image();
}

const QImage& RunCanvases::Chart() { return chart_.Image(); }

}  // namespace quillmere::cli
