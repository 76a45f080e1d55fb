#pragma once
// The run's hand-offs to whatever shows it. The run calls these at fixed
// points and relies on no result: the window draws, the headless runner may
// draw into images or do nothing, and the run's numbers never depend on it.

#include <cstdint>
#include <string_view>

#include "stats/run_log.h"

namespace quillmere {

class RunDisplay {
 public:
  virtual ~RunDisplay() = default;
  virtual void StrategyMap() {}   // clear the map to black
  virtual void DrawMap() {}       // draw every cell
  virtual void ProcessFrame() {}  // the chart's empty frame
  virtual void ShowRound(std::int32_t /*Round*/) {}
  virtual void ShowIteration(std::int32_t /*Iteration*/) {}
  virtual void DrawAgent(int /*X*/, int /*Y*/) {}      // one cell, current colour
  virtual void DrawProcess(std::int32_t /*Round*/) {}  // the round's chart column
};

// Shows nothing: for benchmarks and runs whose only output is the log.
class NoDisplay final : public RunDisplay {};

// Keeps nothing: for runs whose outputs are their observers'.
class NoLog final : public RunLog {
 public:
  void Append(std::string_view /*line*/) override {}
};

}  // namespace quillmere
