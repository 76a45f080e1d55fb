// SPDX-License-Identifier: MIT
#pragma once
// A run as the map view and the chart draw it, observing the run: a cleared
// map with every cell and the chart's empty frame when it starts, each
// trial's cell after the trial, and each round's chart column as the round
// ends. The round and iteration boxes belong to the window, which overrides
// RoundBegun and TrialStarting; here they show nothing. The same drawing is
// at hand between runs.

#include <cstdint>
#include <functional>

#include "dynamics/run_observer.h"
#include "view/chart_view.h"
#include "view/map_view.h"

namespace quillmere {

class ViewDisplay : public RunObserver {
 public:
  ViewDisplay(Canvas& mapCanvas, Canvas& chartCanvas, const Model& model, std::function<TSize()> outerSize);

  void RunStarted(const RunStart& start) override;
  bool WantsTrials() const override { return true; }
  void TrialEnded(const TrialRecord& record) override;
  void RoundEnded(const RoundRecord& record) override;
  void WorldReplaced(const RoundRecord& record) override;

  virtual void StrategyMap();            // clear the map to black
  virtual void DrawMap();                // draw every cell
  void ProcessFrame();                   // the chart's empty frame
  virtual void DrawAgent(int X, int Y);  // one cell, current colour
  void DrawProcess(std::int32_t Round);  // the round's chart column

  MapView& Map() { return map_; }
  ChartView& Chart() { return chart_; }

 private:
  const Model& model_;
  MapView map_;
  ChartView chart_;
};

}  // namespace quillmere
