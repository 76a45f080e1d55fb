#pragma once
// The run as the window shows it: the map and the chart drawn by the views on
// the two boxes' images, the round and iteration numbers for their boxes, all
// brought to the screen by the pusher at the display's pace.

#include <cstdint>
#include <functional>

#include "app/paint_box.h"
#include "app/screen_pusher.h"
#include "view/view_display.h"

namespace quillmere::app {

class WindowDisplay final : public ViewDisplay {
 public:
  WindowDisplay(PaintBox& map, PaintBox& chart, const Model& model, std::function<TSize()> outerSize,
                ScreenPusher& pusher);

  void ShowRound(std::int32_t Round) override;
  void ShowIteration(std::int32_t Iteration) override;

 private:
  ScreenPusher& pusher_;
};

}  // namespace quillmere::app
