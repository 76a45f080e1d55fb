#include "view/map_view.h"

#include <utility>

#include "view/strategy_colors.h"

namespace quillmere {

namespace {
constexpr int kCellSize = MapWidth / kGridSize;  // 8 pixels
}

MapView::MapView(Canvas& canvas, const Model& model, std::function<TSize()> outerSize)
    : canvas_(canvas), model_(model), outerSize_(std::move(outerSize)) {}

void MapView::StrategyMap() {
  canvas_.SetPenColor(clBlack);
  canvas_.SetBrushColor(clBlack);
  const TSize outer = outerSize_();
  canvas_.Rectangle(0, 0, outer.width, outer.height);
}

void MapView::DrawMap() {
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) PaintCell(X, Y);
  }
}

void MapView::DrawAgent(int X, int Y) { PaintCell(X, Y); }

void MapView::PaintCell(int X, int Y) {
  canvas_.SetPenColor(clBlack);
  canvas_.SetBrushColor(CellColor(model_.World(X, Y).Strategy, model_.DimSize));
  canvas_.Rectangle(kCellSize * (X - 1), kCellSize * (Y - 1), kCellSize * X, kCellSize * Y);
}

}  // namespace quillmere
