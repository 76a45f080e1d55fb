// SPDX-License-Identifier: MIT
// The chart's columns as polygons: exact vertices and colours, and the
// stacking invariants that hold for any census.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recording_canvas.h"
#include "view/chart_view.h"
#include "view/strategy_colors.h"

namespace quillmere {
namespace {

using test::RecordingCanvas;

// Draws single chart columns onto a canvas that records polygons instead of painting them, then
// compares vertices and colours with worked values. Each test fills a Model through SetCensus,
// puts a temporary ChartView over it and calls DrawProcess with a round number, which picks the
// column's x. The previous census shapes the left side of the column and the current one the
// right, at ten agents to a pixel, with the highest-numbered strategy on top.
TSize WindowSize() { return {700, 620}; }

// The frequency tables count strategies from 1 and the vectors from 0, so before[0] is strategy 1.
// Both tables are zeroed first, so strategies past the end of a shorter vector stay empty.
void SetCensus(Model& model, std::uint8_t dimSize, const std::vector<int>& before, const std::vector<int>& after) {
  model.DimSize = dimSize;
  model.StrategyCount = static_cast<std::uint8_t>(1 << dimSize);
  model.PrevFreq.Fill(0);
  model.Freq.Fill(0);
  for (std::size_t i = 0; i < before.size(); ++i) model.PrevFreq[static_cast<int>(i) + 1] = before[i];
  for (std::size_t i = 0; i < after.size(); ++i) model.Freq[static_cast<int>(i) + 1] = after[i];
}

TEST(ChartGeometry, TwoStrategiesColumnOfRoundThree) {
  Model model;
  model.World = TWorld(kGridSize);
  SetCensus(model, 1, {1500, 1000}, {1400, 1100});
  RecordingCanvas canvas;
  ChartView(canvas, model, WindowSize).DrawProcess(3);

  ASSERT_EQ(canvas.polygons.size(), 2u);
  // Round 3 starts at x = 10 + 2 * (3 - 1) = 14. Strategy 2 takes 1000 / 10 = 100 pixels on the
  // left and 110 on the right, so its lower edge runs from y = 180 to 190.
  EXPECT_EQ(canvas.polygons[0].points, (std::vector<TPoint>{{14, 80}, {16, 80}, {16, 190}, {14, 180}}));
  EXPECT_EQ(canvas.polygons[0].brush, clLime);
  EXPECT_EQ(canvas.polygons[0].pen, clLime);
  EXPECT_EQ(canvas.polygons[1].points, (std::vector<TPoint>{{14, 180}, {16, 190}, {16, 330}, {14, 330}}));
  EXPECT_EQ(canvas.polygons[1].brush, clBlue);
  EXPECT_EQ(canvas.rectangles, 0) << "round 3 clears nothing";
}

TEST(ChartGeometry, TruncationAndTriangleAtRound101) {
  Model model;
  model.World = TWorld(kGridSize);
  SetCensus(model, 2, {700, 0, 1205, 595}, {693, 12, 1199, 596});
  RecordingCanvas canvas;
  ChartView(canvas, model, WindowSize).DrawProcess(101);

  // The running total is cut to whole pixels, not each band's height: on the left 595 + 1205 =
  // 1800 agents reach y = 260, while cutting 59.5 and 120.5 separately would give 259. Strategy 2
  // goes from 0 to 12 agents, so its left side shrinks to a point.
  const std::vector<std::vector<TPoint>> expected{
      {{10, 80}, {12, 80}, {12, 139}, {10, 139}},
      {{10, 139}, {12, 139}, {12, 259}, {10, 260}},
      {{10, 260}, {12, 259}, {12, 260}, {10, 260}},
      {{10, 260}, {12, 260}, {12, 330}, {10, 330}},
  };
  const std::vector<TColor> colors{clFuchsia, clYellow, clLime, clBlue};
  ASSERT_EQ(canvas.polygons.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(canvas.polygons[i].points, expected[i]) << "band " << i;
    EXPECT_EQ(canvas.polygons[i].brush, colors[i]) << "band " << i;
  }
  EXPECT_EQ(canvas.rectangles, 1) << "round 101 clears the plot area";
}

TEST(ChartGeometry, StrategiesAbsentFromBothCensusesDrawNothing) {
  Model model;
  model.World = TWorld(kGridSize);
  SetCensus(model, 4, std::vector<int>(16, 0), std::vector<int>(16, 0));
  model.PrevFreq[7] = 2500;
  model.Freq[7] = 2500;
  RecordingCanvas canvas;
  ChartView(canvas, model, WindowSize).DrawProcess(100);

  ASSERT_EQ(canvas.polygons.size(), 1u);
  EXPECT_EQ(canvas.polygons[0].points, (std::vector<TPoint>{{208, 80}, {210, 80}, {210, 330}, {208, 330}}));
  EXPECT_EQ(canvas.polygons[0].brush, StrategyColor(7, 4));
}

// Random censuses of every strategy-space size: bands are stacked without gap
// or overlap from y = 80 down to the baseline on both sides of the column.
TEST(ChartGeometry, BandsAlwaysSpan250PixelsWithSharedEdges) {
  std::mt19937 random(20240611);
  for (std::uint8_t dimSize : {1, 2, 4}) {
    const int count = 1 << dimSize;
    for (int trial = 0; trial < 200; ++trial) {
      auto census = [&] {
        std::vector<int> counts(static_cast<std::size_t>(count), 0);
        for (int agent = 0; agent < kAgentCount; ++agent) {
          // Skewed draws, so that empty and tiny strategies occur often.
          const int s = static_cast<int>(random() % static_cast<unsigned>(count));
          // Squaring favours low indices: with four strategies the draws 0, 1, 2, 3 land on 0, 0,
          // 1, 2.
          counts[static_cast<std::size_t>(s * s / count)]++;
        }
        return counts;
      };
      Model model;
      model.World = TWorld(kGridSize);
      // C++ leaves open which of the two calls runs first; the checks below hold either way round.
      SetCensus(model, dimSize, census(), census());
      RecordingCanvas canvas;
      const std::int32_t round = 1 + trial % 150;
      ChartView(canvas, model, WindowSize).DrawProcess(round);

      ASSERT_FALSE(canvas.polygons.empty());
      const auto& bands = canvas.polygons;
      EXPECT_EQ(bands.front().points[0].y, 80);
      EXPECT_EQ(bands.front().points[1].y, 80);
      EXPECT_EQ(bands.back().points[2].y, 330);
      EXPECT_EQ(bands.back().points[3].y, 330);
      for (std::size_t i = 1; i < bands.size(); ++i) {
        // Vertices run clockwise from the top left, so a band's points 0 and 1 must equal points 3
        // and 2 of the band above.
        EXPECT_EQ(bands[i].points[0], bands[i - 1].points[3]);
        EXPECT_EQ(bands[i].points[1], bands[i - 1].points[2]);
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
