// SPDX-License-Identifier: MIT
#include "view/view_display.h"

namespace quillmere {

// Turns the events of a run into drawing: the start paints the whole map and the empty chart, a
// trial repaints one cell, a round adds a chart column, and a replaced world repaints every cell.
ViewDisplay::ViewDisplay(Canvas& mapCanvas, Canvas& chartCanvas, const Model& model, std::function<TSize()> outerSize)
    : model_(model), map_(mapCanvas, model, outerSize), chart_(chartCanvas, model, outerSize) {}

void ViewDisplay::RunStarted(const RunStart& /*start*/) {
  StrategyMap();
  DrawMap();
  ProcessFrame();
}

void ViewDisplay::TrialEnded(const TrialRecord& record) {
  const int side = model_.World.Side();
  // Agents are numbered from 0 along X first: with side 50, agent 120 is at X = 21, Y = 3.
  DrawAgent(record.agent % side + 1, record.agent / side + 1);
}

void ViewDisplay::RoundEnded(const RoundRecord& record) { DrawProcess(record.Round); }

void ViewDisplay::WorldReplaced(const RoundRecord& /*record*/) { DrawMap(); }

void ViewDisplay::StrategyMap() { map_.StrategyMap(); }
void ViewDisplay::DrawMap() { map_.DrawMap(); }
void ViewDisplay::ProcessFrame() { chart_.ProcessFrame(); }
void ViewDisplay::DrawAgent(int X, int Y) { map_.DrawAgent(X, Y); }
void ViewDisplay::DrawProcess(std::int32_t Round) { chart_.DrawProcess(Round); }

}  // namespace quillmere
