// SPDX-License-Identifier: MIT
#pragma once
// A run's map and chart drawn by the window's views on raster images as the
// run goes, for the picture module's images and movies. The chart gains a
// column as each round ends; the map is brought up to date when it is read,
// by redrawing the cells whose strategy changed since, which gives the same
// pixels as drawing every trial's cell as the window does. The map's size
// follows the world's side (map_view.h), known once the run has seeded it.

#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

#include "model/model_state.h"
#include "view/chart_view.h"
#include "view/map_view.h"
#include "view/raster_canvas.h"

namespace quillmere::pictures {

class RunCanvases {
 public:
  explicit RunCanvases(const Model& model);

  void Start();                       // the starting population and the empty chart
  void EndRound(std::int32_t round);  // the round's chart column
  const QImage& Map();                // the map of the population as it is now
  const QImage& Chart();

 private:
  const Model& model_;
  std::unique_ptr<RasterCanvas> map_;
  std::unique_ptr<MapView> mapView_;
  RasterCanvas chart_;
  ChartView chartView_;
  std::vector<std::uint8_t> shown_;  // strategy number each cell shows, row by row
};

}  // namespace quillmere::pictures
