// SPDX-License-Identifier: MIT
// The lossless movie holds exactly what the views draw: each frame is the
// map and the chart that --map-png and --chart-png write at that moment of
// the same run, side by side on white.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "cli/cli_main.h"
#include "dynamics/run.h"
#include "movie_decoder.h"
#include "movie_fixture.h"
#include "pictures/movie_layout.h"
#include "tests/support/cli_invocation.h"
#include "view/strategy_colors.h"

namespace quillmere::cli {

using namespace experiments;
using namespace pictures;
namespace {

using testing::DecodeMovie;
using testing::Invocation;
using testing::Invoke;
using testing::RoundsIn;
using MovieFrames = testing::MovieTest;

QRgb Rgb(TColor color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

// Pixels of `picture` that differ from the frame's area at (x, y), outside
// `except` (in the picture's coordinates).
int Differences(const QImage& frame, int x, int y, const QImage& picture, const QRect& except = {}) {
  int count = 0;
  for (int py = 0; py < picture.height(); ++py) {
    for (int px = 0; px < picture.width(); ++px) {
      if (except.contains(px, py)) continue;
      count += (frame.pixel(x + px, y + py) & 0xFFFFFF) != (picture.pixel(px, py) & 0xFFFFFF) ? 1 : 0;
    }
  }
  return count;
}

QImage Png(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

TEST_F(MovieFrames, EachFrameIsTheMapAndChartOfItsRound) {
  const MovieLayout layout = LayOutMovie();
  // Start from a known population, so frame 0's map can be checked too.
  const Invocation before = Invoke(
      {"run", "--seed", "2", "--rounds", "1", "--dump-world", PathOf("start.txt"), "--map-png", PathOf("start.png")});
  ASSERT_EQ(before.exitCode, kExitOk) << before.err;
  const std::vector<std::string> common{"run", "--seed", "11", "--world", PathOf("start.txt")};
  const Invocation run = Invoke(testing::With(common, {"--rounds", "5", "--movie", PathOf("run.mkv")}));
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  const int rounds = RoundsIn(run.out);
  ASSERT_GE(rounds, 2);
  // The pictures at the end of round k are those of the same run stopped there.
  std::vector<QImage> maps{Png(PathOf("start.png"))};
  std::vector<QImage> charts{QImage()};
  for (int k = 1; k <= rounds; ++k) {
    const std::string map = PathOf("map-" + std::to_string(k) + ".png");
    const std::string chart = PathOf("chart-" + std::to_string(k) + ".png");
    const Invocation upTo =
        Invoke(testing::With(common, {"--rounds", std::to_string(k), "--map-png", map, "--chart-png", chart}));
    ASSERT_EQ(upTo.exitCode, kExitOk) << upTo.err;
    maps.push_back(Png(map));
    charts.push_back(Png(chart));
  }
  // Round 0's chart is the empty one: round 1's outside the plot area (which
  // round 1 clears), and no column yet where the bands are stacked.
  const QRect plotArea(10, 30, 200, 301);  // with the baseline, where the bands end
  const QRect stacks(11, 80, 199, 250);
  QImage emptyStacks(stacks.size(), QImage::Format_RGB32);
  emptyStacks.fill(Qt::white);

  int frame = 0;
  const auto movie = DecodeMovie(PathOf("run.mkv"), [&](const QImage& image) {
    ASSERT_LE(frame, rounds);
    const auto k = static_cast<std::size_t>(frame);
    EXPECT_EQ(Differences(image, layout.mapX, layout.mapY, maps[k]), 0) << "map of frame " << frame;
    if (frame == 0) {
      EXPECT_EQ(Differences(image, layout.chartX, layout.chartY, charts[1], plotArea), 0) << "chart of frame 0";
      EXPECT_EQ(Differences(image, layout.chartX + stacks.x(), layout.chartY + stacks.y(), emptyStacks), 0)
          << "a column in frame 0";
    } else {
      EXPECT_EQ(Differences(image, layout.chartX, layout.chartY, charts[k]), 0) << "chart of frame " << frame;
    }
    EXPECT_EQ(image.pixel(layout.width - 1, layout.height - 1) & 0xFFFFFF, Rgb(kMovieBackground) & 0xFFFFFF);
    ++frame;
  });
  ASSERT_EQ(movie.error, "");
  EXPECT_EQ(movie.frames, rounds + 1);
}

// The colour of every cell whenever the movie should take a frame: at the
// start, after every `every`-th trial short of a round's last, at round ends.
class FrameMoments final : public RunObserver {
 public:
  explicit FrameMoments(int every) : every_(every) {}
  bool WantsTrials() const override { return true; }
  void RunStarted(const RunStart& start) override { Take(start.round0.model); }
  void TrialEnded(const TrialRecord& record) override {
    if (record.Iteration % every_ == 0 && record.Iteration < kAgentCount) Take(record.model);
  }
  void RoundEnded(const RoundRecord& record) override { Take(record.model); }

  std::vector<std::array<TColor, kAgentCount>> cells;  // row by row

 private:
  void Take(const Model& model) {
    auto& colours = cells.emplace_back();
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int X = 1; X <= kGridSize; ++X) {
        colours[static_cast<std::size_t>((Y - 1) * kGridSize + X - 1)] =
            StrategyColor(model.StrategyNo(X, Y), model.DimSize);
      }
    }
  }
  int every_;
};

TEST_F(MovieFrames, FramesWithinARoundShowTheMapAfterTheirTrial) {
  Settings settings;
  settings.maxRounds = 2;
  auto model = std::make_unique<Model>();
  FrameMoments moments(900);
  quillmere::Run expected(*model, settings, 6);
  expected.Observe(moments);
  ASSERT_EQ(expected.Execute().rounds, 2);
  ASSERT_EQ(moments.cells.size(), 7u);
  ASSERT_NE(moments.cells[1], moments.cells[2]) << "the map should change within a round";

  const Invocation run =
      Invoke({"run", "--seed", "6", "--rounds", "2", "--movie-every", "900", "--movie", PathOf("run.mkv")});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  const MovieLayout layout = LayOutMovie();
  std::size_t frame = 0;
  const auto movie = DecodeMovie(PathOf("run.mkv"), [&](const QImage& image) {
    ASSERT_LT(frame, moments.cells.size());
    int wrong = 0;
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int X = 1; X <= kGridSize; ++X) {
        const QRgb shown = image.pixel(layout.mapX + 8 * X - 4, layout.mapY + 8 * Y - 4) & 0xFFFFFF;
        wrong += shown != (Rgb(moments.cells[frame][static_cast<std::size_t>((Y - 1) * kGridSize + X - 1)]) & 0xFFFFFF);
      }
    }
    EXPECT_EQ(wrong, 0) << "cells of frame " << frame;
    ++frame;
  });
  ASSERT_EQ(movie.error, "");
  EXPECT_EQ(movie.frames, 7);
}

// A caption strip under the map says where in the run each frame is; the map
// and chart are those of the same movie without captions, so captions off
// leave the lossless frames as they were.
TEST_F(MovieFrames, CaptionsSayTheRoundAndTrialUnderTheSameMapAndChart) {
  const std::vector<std::string> run{"run", "--seed", "6", "--rounds", "2", "--movie-every", "1250"};
  ASSERT_EQ(Invoke(testing::With(run, {"--movie", PathOf("plain.mkv")})).exitCode, kExitOk);
  const Invocation captioned = Invoke(testing::With(run, {"--movie", PathOf("captioned.mkv"), "--movie-caption"}));
  ASSERT_EQ(captioned.exitCode, kExitOk) << captioned.err;
  std::vector<QImage> plain;
  ASSERT_EQ(DecodeMovie(PathOf("plain.mkv"), [&](const QImage& image) { plain.push_back(image); }).error, "");
  const MovieLayout without = LayOutMovie();
  const MovieLayout with = LayOutMovie(MapWidth, MapHeight, ChartWidth, ChartHeight, true);
  EXPECT_GT(with.height, without.height);
  std::vector<QImage> strips;
  const auto movie = DecodeMovie(PathOf("captioned.mkv"), [&](const QImage& image) {
    const std::size_t k = strips.size();
    ASSERT_LT(k, plain.size());
    EXPECT_EQ(image.height(), with.height);
    EXPECT_EQ(Differences(image, with.mapX, with.mapY, plain[k].copy(without.mapX, without.mapY, MapWidth, MapHeight)),
              0)
        << "map of frame " << k;
    EXPECT_EQ(Differences(image, with.chartX, with.chartY,
                          plain[k].copy(without.chartX, without.chartY, ChartWidth, ChartHeight)),
              0)
        << "chart of frame " << k;
    strips.push_back(image.copy(with.mapX, with.captionY, MapWidth, kCaptionHeight));
  });
  ASSERT_EQ(movie.error, "");
  // Round 0; round 1 at trial 1250, its end; round 2 at trial 1250, its end.
  ASSERT_EQ(strips.size(), 5u);
  QImage blank(MapWidth, kCaptionHeight, QImage::Format_RGB32);
  blank.fill(Qt::white);
  for (std::size_t k = 0; k < strips.size(); ++k) {
    EXPECT_GT(Differences(strips[k], 0, 0, blank), 20) << "no caption in frame " << k;
    for (std::size_t j = 0; j < k; ++j) EXPECT_NE(strips[j], strips[k]) << "frames " << j << " and " << k;
  }
}

}  // namespace
}  // namespace quillmere::cli
