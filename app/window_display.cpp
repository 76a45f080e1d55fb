// SPDX-License-Identifier: MIT
#include "app/window_display.h"

#include <cstring>
#include <utility>

namespace quillmere::app {

// Passes the run's drawing to the views and its numbers to the pusher, then lets the pacer decide
// whether to push. shown_ mirrors the traits last drawn in each cell, so whatever draws or
// invalidates cells must update it too, or DrawAgent would skip a stale cell.
WindowDisplay::WindowDisplay(PaintBox& map, PaintBox& chart, const Model& model, std::function<TSize()> outerSize,
                             ScreenPusher& pusher, RunPacer& pacer)
    : ViewDisplay(map.Surface(), chart.Surface(), model, std::move(outerSize)),
      model_(model),
      pusher_(pusher),
      pacer_(pacer) {
  shown_.fill(kUnknown);
}

static_assert(kTraitSlots >= 4, "a colour depends on at most four traits");

std::uint32_t WindowDisplay::TraitsOf(int X, int Y) const {
  std::uint32_t packed = 0;
  std::memcpy(&packed, &model_.World(X, Y).Strategy[1], sizeof packed);
  return packed;
}

void WindowDisplay::StrategyMap() {
  ViewDisplay::StrategyMap();
  // Makes every cell differ from its record, so the next DrawAgent there draws.
  shown_.fill(kUnknown);
}

void WindowDisplay::DrawMap() {
  ViewDisplay::DrawMap();
  for (int X = 1; X <= kGridSize; ++X)
    for (int Y = 1; Y <= kGridSize; ++Y) Shown(X, Y) = TraitsOf(X, Y);
}

void WindowDisplay::DrawAgent(int X, int Y) {
  const std::uint32_t traits = TraitsOf(X, Y);
  // Comparing whole words checks all four traits at once.
  if (Shown(X, Y) == traits) return;
  ViewDisplay::DrawAgent(X, Y);
  Shown(X, Y) = traits;
}

void WindowDisplay::RoundBegun(std::int32_t Round) {
  pusher_.SetRound(Round);
  pacer_.RoundStarting();
}

// Every trial passes here once, so this is where a round's frames are paced.
void WindowDisplay::TrialStarting(const TrialRecord& record) {
  // Set before pacing, because PaceTrial may push at once and would otherwise show the previous
  // number.
  pusher_.SetIteration(record.Iteration);
  pacer_.PaceTrial(record.Iteration);
}

}  // namespace quillmere::app
