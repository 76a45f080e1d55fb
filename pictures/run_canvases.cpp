// SPDX-License-Identifier: MIT
#include "pictures/run_canvases.h"

#include <algorithm>

namespace quillmere::pictures {
namespace {

// The main window's outer size as laid out: the far corner of the views'
// background rectangles.
constexpr TSize kWindowOuterSize{700, 620};

}  // namespace

RunCanvases::RunCanvases(const Model& model)
    : model_(model),
      chart_(ChartWidth, ChartHeight, clWhite),
      chartView_(chart_, model, [] { return kWindowOuterSize; }) {}

void RunCanvases::Start() {
  const int side = model_.World.Side();
  const TSize size = MapSize(side);
  // A repeated start with the same map size reuses the canvas and its view. Otherwise both are
  // replaced together, because the view draws on the canvas it was given.
  if (!map_ || map_->Image().width() != size.width) {
    map_ = std::make_unique<RasterCanvas>(size.width, size.height, clBlack);
    // The background covers at least the window's outer size, as the window's does.
    const TSize outer{std::max(size.width, kWindowOuterSize.width), std::max(size.height, kWindowOuterSize.height)};
    mapView_ = std::make_unique<MapView>(*map_, model_, [outer] { return outer; });
  }
  mapView_->StrategyMap();
  mapView_->DrawMap();
  // Records what DrawMap has just drawn, so that Map can tell which cells are out of date. With
  // side 50, cell X = 3, Y = 2 is at index 1 * 50 + 2 = 52.
  shown_.resize(static_cast<std::size_t>(model_.World.AgentCount()));
  for (int Y = 1; Y <= side; ++Y) {
    for (int X = 1; X <= side; ++X)
      shown_[static_cast<std::size_t>((Y - 1) * side + (X - 1))] = model_.StrategyNo(X, Y);
  }
  chartView_.ProcessFrame();
}

void RunCanvases::EndRound(std::int32_t round) { chartView_.DrawProcess(round); }

// Start must have run first, since it makes the canvas and sizes shown_.
const QImage& RunCanvases::Map() {
  const int side = model_.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      const std::uint8_t strategy = model_.StrategyNo(X, Y);
      std::uint8_t& shown = shown_[static_cast<std::size_t>((Y - 1) * side + (X - 1))];
      // A cell that changed and changed back since the last read already shows the right colour
      // and is skipped.
      if (shown == strategy) continue;
      shown = strategy;
      mapView_->DrawAgent(X, Y);
    }
  }
  return map_->Image();
}

const QImage& RunCanvases::Chart() { return chart_.Image(); }

}  // namespace quillmere::pictures
