// SPDX-License-Identifier: MIT
#include "view/map_view.h"

#include <algorithm>
#include <utility>

#include "view/strategy_colors.h"

namespace quillmere {

namespace {
// Paints the world as a grid of cells, reading each agent's traits from the model at the moment of
// painting. Full and single-cell repaints share PaintCell, so both give the same pixels. The cell
// size is worked out again from the world's side for each cell.
constexpr int kCellSize = MapWidth / kGridSize;  // 8 pixels in the window
constexpr int kLargestMap = 1000;                // pixels, for the runner's larger worlds
constexpr int kSmallestFramedCell = 4;           // a frame on less would hide the colour
}  // namespace

// The side must not be zero. Side 130 gives 7 pixels, side 50 is held to 8, and sides above 1,000
// stay at 1.
int MapCellSize(int side) { return std::clamp(kLargestMap / side, 1, kCellSize); }

TSize MapSize(int side) { return TSize{side * MapCellSize(side), side * MapCellSize(side)}; }

MapView::MapView(Canvas& canvas, const Model& model, std::function<TSize()> outerSize)
    : canvas_(canvas), model_(model), outerSize_(std::move(outerSize)) {}

void MapView::StrategyMap() {
  canvas_.SetPenColor(clBlack);
  canvas_.SetBrushColor(clBlack);
  const TSize outer = outerSize_();
  canvas_.Rectangle(0, 0, outer.width, outer.height);
}

void MapView::DrawMap() {
  const int side = model_.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) PaintCell(X, Y);
  }
}

void MapView::DrawAgent(int X, int Y) { PaintCell(X, Y); }

void MapView::PaintCell(int X, int Y) {
  const int cell = MapCellSize(model_.World.Side());
  const TColor color = CellColor(model_.World(X, Y).Strategy, model_.DimSize);
  canvas_.SetPenColor(cell >= kSmallestFramedCell ? clBlack : color);
  canvas_.SetBrushColor(color);
  canvas_.Rectangle(cell * (X - 1), cell * (Y - 1), cell * X, cell * Y);
}

}  // namespace quillmere
