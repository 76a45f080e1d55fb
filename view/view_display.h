#pragma once
// The run's drawing hand-offs served by the map view and the chart. The round
// and iteration boxes belong to the window, which overrides ShowRound and
// ShowIteration; here they show nothing.

#include <cstdint>
#include <functional>

#include "dynamics/run_display.h"
#include "view/chart_view.h"
#include "view/map_view.h"

namespace quillmere {

class ViewDisplay : public RunDisplay {
 public:
  ViewDisplay(Canvas& mapCanvas, Canvas& chartCanvas, const Model& model, std::function<TSize()> outerSize);

  void StrategyMap() override;
  void DrawMap() override;
  void ProcessFrame() override;
  void DrawAgent(int X, int Y) override;
  void DrawProcess(std::int32_t Round) override;

  MapView& Map() { return map_; }
  ChartView& Chart() { return chart_; }

 private:
  MapView map_;
  ChartView chart_;
};

}  // namespace quillmere
