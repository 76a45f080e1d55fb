/*
 * Forwards each drawing call of a run to the map or the chart, which share one model but paint on
 * separate canvases.
 */
#include "view/view_display.h"

namespace quillmere {

// Both views take a copy of outerSize, so it must not be moved into the first.
ViewDisplay::ViewDisplay(Canvas& mapCanvas, Canvas& chartCanvas, const Model& model, std::function<TSize()> outerSize)
    : map_(mapCanvas, model, outerSize), chart_(chartCanvas, model, outerSize) {}

void ViewDisplay::StrategyMap() { map_.StrategyMap(); }
void ViewDisplay::DrawMap() { map_.DrawMap(); }
void ViewDisplay::ProcessFrame() { chart_.ProcessFrame(); }
void ViewDisplay::DrawAgent(int X, int Y) { map_.DrawAgent(X, Y); }
void ViewDisplay::DrawProcess(std::int32_t Round) { chart_.DrawProcess(Round); }

}  // namespace quillmere
