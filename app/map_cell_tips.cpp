// SPDX-License-Identifier: MIT
#include "app/map_cell_tips.h"

#include <utility>

#include <QHelpEvent>
#include <QToolTip>

#include "app/strategy_text.h"
#include "view/map_view.h"

namespace quillmere::app {

// Answers the map's tooltip events by turning the pointer's position into a model cell and showing
// that cell's strategy. It works as an event filter on the map and is its child, so the map
// deletes it.
MapCellTips::MapCellTips(PaintBox& map, const Model& model, std::function<bool()> running)
    : QObject(&map), map_(map), model_(model), running_(std::move(running)) {
  map_.installEventFilter(this);
}

bool MapCellTips::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &map_ || event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  const int side = model_.World.Side();
  const int cell = MapCellSize(side);
  // Cells count from 1: with cells 8 pixels wide, x = 17 gives 17 / 8 + 1 = 3.
  const int X = help->pos().x() / cell + 1;
  const int Y = help->pos().y() / cell + 1;
  if (running_() || model_.DimSize == 0 || X < 1 || Y < 1 || X > side || Y > side) {
    QToolTip::hideText();
  } else {
    // The inverse of the step above: X = 3 starts at pixel 16. Qt hides the tip once the pointer
    // leaves this area.
    const QRect cellArea((X - 1) * cell, (Y - 1) * cell, cell, cell);
    QToolTip::showText(help->globalPos(), StrategyText(model_.StrategyNo(X, Y), model_.DimSize), &map_, cellArea);
  }
  return true;
}

}  // namespace quillmere::app
