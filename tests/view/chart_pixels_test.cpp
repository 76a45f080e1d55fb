// SPDX-License-Identifier: MIT
// The evolution chart on a raster canvas: the frame, the worked columns, and
// the clearing of the plot area every hundred rounds.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pixels.h"
#include "view/chart_view.h"
#include "view/raster_canvas.h"

namespace quillmere {
namespace {

using test::CountColor;
using test::PixelAt;

class ChartPixels : public testing::Test {
 protected:
  void SetCensus(std::uint8_t dimSize, const std::vector<int>& before, const std::vector<int>& after) {
    model->DimSize = dimSize;
    model->StrategyCount = static_cast<std::uint8_t>(1 << dimSize);
    model->PrevFreq.Fill(0);
    model->Freq.Fill(0);
    for (std::size_t i = 0; i < before.size(); ++i) model->PrevFreq[static_cast<int>(i) + 1] = before[i];
    for (std::size_t i = 0; i < after.size(); ++i) model->Freq[static_cast<int>(i) + 1] = after[i];
  }
  const QImage& Image() { return canvas.Image(); }

  std::unique_ptr<Model> model = [] {
    auto m = std::make_unique<Model>();
    m->World = TWorld(kGridSize);
    return m;
  }();
  TSize windowSize{700, 620};
  RasterCanvas canvas{ChartWidth, ChartHeight, clSilver};
  ChartView chart{canvas, *model, [this] { return windowSize; }};
};

TEST_F(ChartPixels, FrameIsWhiteWithBlackTopAndLeftEdgesAndAxes) {
  chart.ProcessFrame();
  const QImage& image = Image();
  EXPECT_EQ(CountColor(image, QRect(0, 0, ChartWidth, 1), clBlack), ChartWidth);
  EXPECT_EQ(CountColor(image, QRect(0, 0, 1, ChartHeight), clBlack), ChartHeight);
  EXPECT_EQ(CountColor(image, QRect(ChartWidth - 1, 1, 1, ChartHeight - 1), clWhite), ChartHeight - 1)
      << "no right edge";
  EXPECT_EQ(CountColor(image, QRect(1, ChartHeight - 1, ChartWidth - 1, 1), clWhite), ChartWidth - 1)
      << "no bottom edge";
  EXPECT_EQ(CountColor(image, QRect(11, 31, 199, 299), clWhite), 199 * 299) << "empty plot area";

  // Vertical axis x = 10 down to y = 329 (its top may lie under the label's
  // background); horizontal axis y = 330 from x = 10 to 209.
  EXPECT_EQ(CountColor(image, QRect(10, 32, 1, 298), clBlack), 298);
  EXPECT_EQ(CountColor(image, QRect(10, 330, 200, 1), clBlack), 200);
  EXPECT_EQ(PixelAt(image, 210, 330), clWhite);
  EXPECT_EQ(PixelAt(image, 10, 331), clWhite);
  EXPECT_EQ(PixelAt(image, 9, 200), clWhite);

  // Title in navy right of (60, 2); labels in black right of (10, 16) and (80, 335).
  EXPECT_GT(CountColor(image, QRect(60, 2, 160, 18), clNavy), 60);
  EXPECT_EQ(CountColor(image, QRect(1, 1, 58, 14), clNavy), 0);
  EXPECT_GT(CountColor(image, QRect(11, 16, 80, 13), clBlack), 25);
  EXPECT_GT(CountColor(image, QRect(80, 335, 60, 15), clBlack), 20);
  EXPECT_EQ(CountColor(image, QRect(1, 332, 78, 18), clBlack), 0);
}

TEST_F(ChartPixels, FrameLooksTheSameWhateverTheWindowSize) {
  chart.ProcessFrame();
  const QImage designed = Image().copy();
  windowSize = {1280, 1000};
  canvas.Fill(clRed);
  chart.ProcessFrame();
  EXPECT_EQ(Image(), designed);
}

TEST_F(ChartPixels, TwoStrategyColumn) {
  chart.ProcessFrame();
  SetCensus(1, {1500, 1000}, {1400, 1100});
  chart.DrawProcess(3);  // x from 14 to 16
  const QImage& image = Image();
  EXPECT_EQ(PixelAt(image, 15, 130), clLime);
  EXPECT_EQ(PixelAt(image, 15, 260), clBlue);
  EXPECT_EQ(PixelAt(image, 14, 80), clLime);
  EXPECT_EQ(PixelAt(image, 16, 80), clLime);
  EXPECT_EQ(PixelAt(image, 14, 79), clWhite);
  EXPECT_EQ(PixelAt(image, 16, 79), clWhite);
  // The shared edge from (14, 180) to (16, 190) belongs to blue, drawn later.
  EXPECT_EQ(PixelAt(image, 14, 180), clBlue);
  EXPECT_EQ(PixelAt(image, 16, 190), clBlue);
  EXPECT_EQ(PixelAt(image, 14, 179), clLime);
  EXPECT_EQ(PixelAt(image, 16, 189), clLime);
  // Blue runs down onto the baseline on both sides.
  EXPECT_EQ(PixelAt(image, 14, 330), clBlue);
  EXPECT_EQ(PixelAt(image, 16, 330), clBlue);
  EXPECT_EQ(PixelAt(image, 15, 331), clWhite);
  // The neighbouring columns are untouched.
  EXPECT_EQ(PixelAt(image, 13, 200), clWhite);
  EXPECT_EQ(PixelAt(image, 17, 200), clWhite);
  // Band heights on the left side: lime 100 px, blue 150 px.
  EXPECT_EQ(CountColor(image, QRect(14, 80, 1, 100), clLime), 100);
  EXPECT_EQ(CountColor(image, QRect(14, 180, 1, 151), clBlue), 151);
}

TEST_F(ChartPixels, FourStrategyColumnWithTriangleAtRound101) {
  chart.ProcessFrame();
  SetCensus(2, {700, 0, 1205, 595}, {693, 12, 1199, 596});
  chart.DrawProcess(101);  // x from 10 to 12
  const QImage& image = Image();
  EXPECT_EQ(PixelAt(image, 11, 100), clFuchsia);
  EXPECT_EQ(PixelAt(image, 11, 138), clFuchsia);
  EXPECT_EQ(PixelAt(image, 11, 139), clYellow) << "shared edge: the later band";
  EXPECT_EQ(PixelAt(image, 11, 200), clYellow);
  EXPECT_EQ(PixelAt(image, 10, 259), clYellow);
  // The lime triangle (10, 260), (12, 259), (12, 260) keeps only what blue
  // does not paint over.
  EXPECT_EQ(PixelAt(image, 12, 259), clLime);
  EXPECT_EQ(PixelAt(image, 10, 260), clBlue);
  EXPECT_EQ(PixelAt(image, 12, 260), clBlue);
  EXPECT_EQ(PixelAt(image, 11, 300), clBlue);
  EXPECT_EQ(PixelAt(image, 10, 330), clBlue);
  // The band outlines cover the vertical axis from y = 80 down; above it the axis stays.
  EXPECT_EQ(PixelAt(image, 10, 79), clBlack);
  EXPECT_EQ(PixelAt(image, 13, 200), clWhite);
}

// Every hundred rounds the plot area is whitened and the axes drawn again.
TEST_F(ChartPixels, PlotAreaIsClearedAtTheFirstRoundOfEachHundred) {
  struct Case {
    std::int32_t round;
    bool clears;
  };
  for (const Case c : {Case{1, true}, Case{101, true}, Case{201, true}, Case{301, true}, Case{401, true},
                       Case{2, false}, Case{99, false}, Case{100, false}, Case{200, false}}) {
    chart.ProcessFrame();
    SetCensus(1, {2500, 0}, {2500, 0});
    for (std::int32_t r = 2; r <= 100; ++r) chart.DrawProcess(r);  // columns 2 to 100 blue
    SetCensus(1, {0, 2500}, {0, 2500});
    chart.DrawProcess(c.round);
    const QImage& image = Image();
    SCOPED_TRACE(testing::Message() << "round " << c.round);
    const int column = c.round % 100 == 0 ? 100 : c.round % 100;
    const int xL = 2 * (column - 1) + 10;
    EXPECT_EQ(PixelAt(image, xL + 1, 200), clLime) << "this round's column";
    const int elsewhere = column > 50 ? 30 : 150;  // a column of an earlier round
    EXPECT_EQ(PixelAt(image, elsewhere, 200), c.clears ? clWhite : clBlue);
    if (column < 99) {
      EXPECT_EQ(PixelAt(image, 209, 200), c.clears ? clWhite : clBlue);
      // x = 210 lies outside the whitened area: round 100's right side stays.
      EXPECT_EQ(PixelAt(image, 210, 200), clBlue);
    }
    if (c.clears) {
      EXPECT_EQ(CountColor(image, QRect(10, 30, 1, 50), clBlack), 50) << "vertical axis drawn again";
      EXPECT_EQ(CountColor(image, QRect(14, 330, 196, 1), clBlack), 196) << "baseline drawn again";
    }
  }
}

TEST_F(ChartPixels, SixteenBandsFillTheColumnFromTopToBaseline) {
  constexpr TColor kUnpainted = 0x123456;  // in no palette
  canvas.Fill(kUnpainted);
  std::vector<int> before(16, 0);
  std::vector<int> after(16, 0);
  for (int s = 0; s < 16; ++s) {
    before[static_cast<std::size_t>(s)] = 2500 / 16 + (s < 2500 % 16 ? 1 : 0);
    after[static_cast<std::size_t>(15 - s)] = before[static_cast<std::size_t>(s)];
  }
  SetCensus(4, before, after);
  chart.DrawProcess(42);
  const QImage& image = Image();
  const int xL = 2 * 41 + 10;
  for (int x = xL; x <= xL + 2; ++x) {
    EXPECT_EQ(CountColor(image, QRect(x, 80, 1, 251), kUnpainted), 0) << "x " << x;
    EXPECT_EQ(PixelAt(image, x, 79), kUnpainted) << "x " << x;
    EXPECT_EQ(PixelAt(image, x, 331), kUnpainted) << "x " << x;
  }
  EXPECT_EQ(PixelAt(image, xL + 1, 81), clBlack) << "strategy 16 on top";
}

}  // namespace
}  // namespace quillmere
