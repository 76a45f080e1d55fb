// SPDX-License-Identifier: MIT
#include "view/chart_view.h"

#include <array>
#include <utility>

#include "view/strategy_colors.h"

namespace quillmere {

namespace {

// Draws the stacked chart in two stages: a static frame, then one column per round painted over
// it. A column joins the previous census on its left to the current one on its right, so the model
// must hold both when DrawProcess is called. Columns run left to right and start again after 100
// rounds, when the plot is wiped and the axes are redrawn.
constexpr int kAxisX = 10;
constexpr int kAxisTop = 30;
constexpr int kBaseline = ChartHeight - 20;          // 330
constexpr int kAxisRight = ChartWidth - 10;          // 210
constexpr int kStackHeight = 250;                    // all agents; 10 to a pixel in the window
constexpr int kStackTop = kBaseline - kStackHeight;  // 80
constexpr int kRoundsPerSweep = 100;
constexpr int kColumnWidth = 2;

}  // namespace

ChartView::ChartView(Canvas& canvas, const Model& model, std::function<TSize()> outerSize)
    : canvas_(canvas), model_(model), outerSize_(std::move(outerSize)) {}

void ChartView::ProcessFrame() {
  canvas_.SetPenColor(clBlack);
  canvas_.SetBrushColor(clWhite);
  // Only the top and left edges of this outline fall inside the box.
  const TSize outer = outerSize_();
  canvas_.Rectangle(0, 0, outer.width, outer.height);

  canvas_.SetFontName("Times New Roman");
  canvas_.SetFontBold(true);
  canvas_.SetFontColor(clNavy);
  canvas_.SetFontSize(11);
  canvas_.TextOut(ChartWidth / 2 - 50, 2, "Evolution Process");

  canvas_.SetPenColor(clBlack);
  DrawAxes();

  canvas_.SetFontColor(clBlack);
  canvas_.SetFontSize(10);
  canvas_.TextOut(10, 16, "frequency");
  canvas_.TextOut(ChartWidth / 2 - 30, ChartHeight - 15, "Round");
}

void ChartView::DrawAxes() {
  canvas_.MoveTo(kAxisX, kAxisTop);
  canvas_.LineTo(kAxisX, kBaseline);
  // LineTo leaves out its end point, so the corner pixel is drawn by the horizontal line.
  canvas_.MoveTo(kAxisX, kBaseline);
  canvas_.LineTo(kAxisRight, kBaseline);
}

void ChartView::ClearPlotArea() {
  canvas_.SetPenColor(clWhite);
  canvas_.SetBrushColor(clWhite);
  canvas_.Rectangle(kAxisX, kAxisTop, kAxisRight, kBaseline);
  canvas_.SetPenColor(clBlack);
  DrawAxes();
}

void ChartView::DrawProcess(std::int32_t Round) {
  int c = Round % kRoundsPerSweep;
  // Round 100 takes the last column, 208 to 210, and round 101 clears the plot and starts again at
  // 10.
  if (c == 0) c = kRoundsPerSweep;
  if (c == 1) ClearPlotArea();

  const int xL = kColumnWidth * (c - 1) + kAxisX;
  const int xR = kColumnWidth * c + kAxisX;

  // Band edges come from running sums, so neighbouring bands share their
  // edges exactly and every stack ends on the baseline.
  const std::int64_t agents = model_.World.AgentCount();
  const auto edge = [agents](std::int64_t sum) { return kStackTop + static_cast<int>(sum * kStackHeight / agents); };
  std::int64_t Sc = 0;
  std::int64_t Sp = 0;
  for (int s = model_.StrategyCount; s >= 1; --s) {
    const std::int32_t now = model_.Freq[s];
    const std::int32_t before = model_.PrevFreq[s];
    // An empty band would still draw its outline over a neighbour's edge. With only one side at
    // zero, the band tapers to a point.
    if (now <= 0 && before <= 0) continue;
    const TPoint P1{xL, edge(Sp)};
    const TPoint P2{xR, edge(Sc)};
    Sc += now;
    Sp += before;
    const TPoint P3{xR, edge(Sc)};
    const TPoint P4{xL, edge(Sp)};
    const TColor color = StrategyColor(s, model_.DimSize);
    canvas_.SetPenColor(color);
    canvas_.SetBrushColor(color);
    // The corners run around the band from the top left. With 2,500 agents, the top strategy
    // growing from 500 to 1,000 spans 80 to 130 on the left and 80 to 180 on the right.
    const std::array<TPoint, 4> band{P1, P2, P3, P4};
    canvas_.Polygon(band);
  }
}

}  // namespace quillmere
