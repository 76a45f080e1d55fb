// SPDX-License-Identifier: MIT
#pragma once
// The strategy map: one 8 x 8 cell per agent, a one-pixel black frame around
// a fill in the strategy's colour, the 50 x 50 cells tiling 400 x 400 pixels.
// Larger worlds get smaller cells, so the map stays within about 1,000
// pixels: down to one pixel per agent, without a frame below 4 pixels.
// The view keeps no picture of its own; it draws straight onto its canvas.

#include <cstdint>
#include <functional>

#include "model/model_state.h"
#include "view/canvas.h"

namespace quillmere {

inline constexpr std::int32_t MapWidth = 400;
inline constexpr std::int32_t MapHeight = 400;

// The cell of one agent on a map of a side x side world, in pixels.
int MapCellSize(int side);
// The map of a side x side world: MapWidth x MapHeight for the window's.
TSize MapSize(int side);

class MapView {
 public:
  // outerSize gives the main window's current outer size; clearing the map
  // paints a rectangle that large and lets the canvas clip it.
  MapView(Canvas& canvas, const Model& model, std::function<TSize()> outerSize);

  void StrategyMap();            // the whole view black
  void DrawMap();                // every cell, column by column from the left
  void DrawAgent(int X, int Y);  // one cell in its current colour

 private:
  void PaintCell(int X, int Y);

  Canvas& canvas_;
  const Model& model_;
  std::function<TSize()> outerSize_;
};

}  // namespace quillmere
