// SPDX-License-Identifier: MIT
#pragma once
// Tooltips on the map between runs: the strategy number and traits of the
// cell under the pointer. During a run the map changes under the pointer, so
// no tooltip is shown then.

#include <functional>

#include <QObject>

#include "app/paint_box.h"
#include "model/model_state.h"

namespace quillmere::app {

class MapCellTips final : public QObject {
 public:
  // running says whether a run is in progress.
  MapCellTips(PaintBox& map, const Model& model, std::function<bool()> running);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PaintBox& map_;
  const Model& model_;
  std::function<bool()> running_;
};

}  // namespace quillmere::app
