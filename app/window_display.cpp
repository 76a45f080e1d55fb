#include "app/window_display.h"

#include <utility>

namespace quillmere::app {

WindowDisplay::WindowDisplay(PaintBox& map, PaintBox& chart, const Model& model, std::function<TSize()> outerSize,
                             ScreenPusher& pusher)
    : ViewDisplay(map.Surface(), chart.Surface(), model, std::move(outerSize)), pusher_(pusher) {}

void WindowDisplay::ShowRound(std::int32_t Round) {
  pusher_.SetRound(Round);
  pusher_.Tick();
}

// Every trial passes here once, so this is where a run's drawing is pushed.
void WindowDisplay::ShowIteration(std::int32_t Iteration) {
  pusher_.SetIteration(Iteration);
  pusher_.Tick();
}

}  // namespace quillmere::app
