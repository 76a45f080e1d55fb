// SPDX-License-Identifier: MIT
#pragma once
// The evolution chart: a stacked area chart of the strategy counts, one column
// 2 pixels wide per round, 100 rounds to a sweep, 10 agents to the pixel.
// It keeps no data: each column comes from the two latest censuses alone and
// is drawn straight onto the canvas.

#include <cstdint>
#include <functional>

#include "model/model_state.h"
#include "view/canvas.h"

namespace quillmere {

inline constexpr std::int32_t ChartWidth = 220;
inline constexpr std::int32_t ChartHeight = 350;

class ChartView {
 public:
  // outerSize gives the main window's current outer size, the far corner of
  // the frame's white background (clipped by the canvas).
  ChartView(Canvas& canvas, const Model& model, std::function<TSize()> outerSize);

  // The empty chart: white background, title, axis labels and both axes.
  void ProcessFrame();

  // The column of round Round (1 or more) from PrevFreq (left side) to Freq
  // (right side); the first round of each hundred clears the plot area first.
  void DrawProcess(std::int32_t Round);

 private:
  void DrawAxes();
  void ClearPlotArea();

  Canvas& canvas_;
  const Model& model_;
  std::function<TSize()> outerSize_;
};

}  // namespace quillmere
