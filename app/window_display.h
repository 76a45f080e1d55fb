// SPDX-License-Identifier: MIT
#pragma once
// The run as the window shows it: the map and the chart drawn by the views on
// the two boxes' images, the round and iteration numbers for their boxes, all
// brought to the screen by the pusher when the pacer says.
//
// A trial redraws its agent's cell whether or not the agent changed; on an
// image that keeps its pixels, redrawing a cell as it already shows changes
// nothing, so only cells whose traits in use differ from those drawn are
// drawn again.

#include <array>
#include <cstdint>
#include <functional>

#include "app/paint_box.h"
#include "app/run_pacer.h"
#include "app/screen_pusher.h"
#include "view/view_display.h"

namespace quillmere::app {

class WindowDisplay final : public ViewDisplay {
 public:
  WindowDisplay(PaintBox& map, PaintBox& chart, const Model& model, std::function<TSize()> outerSize,
                ScreenPusher& pusher, RunPacer& pacer);

  void StrategyMap() override;
  void DrawMap() override;
  void DrawAgent(int X, int Y) override;
  void RoundBegun(std::int32_t Round) override;
  void TrialStarting(const TrialRecord& record) override;

 private:
  // The first four traits of the agent at (X, Y), the most a colour depends
  // on, packed into one word.
  std::uint32_t TraitsOf(int X, int Y) const;
  std::uint32_t& Shown(int X, int Y) { return shown_[static_cast<std::size_t>((Y - 1) * kGridSize + (X - 1))]; }

  // Traits are 0 or 1, so no cell ever packs to this.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

  const Model& model_;
  ScreenPusher& pusher_;
  RunPacer& pacer_;
  std::array<std::uint32_t, kAgentCount> shown_{};  // each cell's traits as drawn on the image
};

}  // namespace quillmere::app
