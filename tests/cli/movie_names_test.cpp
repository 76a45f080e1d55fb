// SPDX-License-Identifier: MIT
// What the runner decides about movies without loading anything: the format
// a file name asks for, and where the map and chart lie in a frame.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "experiments/outputs/movie_format.h"
#include "pictures/movie_layout.h"

namespace quillmere::cli {

using namespace experiments;
using namespace pictures;
namespace {

TEST(MovieNames, TheExtensionNamesTheFormat) {
  const struct {
    const char* path;
    std::optional<MovieFormat> format;
  } cases[] = {
      {"run.mp4", MovieFormat::kMp4},   {"out/run-000042.webm", MovieFormat::kWebm},
      {"Run.GIF", MovieFormat::kGif},   {"a.b/run.mkv", MovieFormat::kMkv},
      {"run.mp4.part", std::nullopt},   {"run.avi", std::nullopt},
      {"movies.mp4/run", std::nullopt}, {"mp4", std::nullopt},
      {"run.", std::nullopt},           {"run.mp", std::nullopt},
      {"run.mp44", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MovieFormatOfPath(c.path), c.format) << c.path;
}

// The views' sizes may change with the world; a frame's sides stay even for
// yuv420p, and the map and the chart stay inside it, side by side.
TEST(MovieNames, TheFrameHoldsMapAndChartSideBySideWithEvenSides) {
  const struct {
    int mapWidth, mapHeight, chartWidth, chartHeight;
  } cases[] = {{400, 400, 220, 350}, {401, 399, 220, 350}, {200, 200, 221, 351}, {8, 8, 220, 350}};
  for (const auto& c : cases) {
    const MovieLayout layout = LayOutMovie(c.mapWidth, c.mapHeight, c.chartWidth, c.chartHeight);
    const std::string where = std::to_string(c.mapWidth) + "x" + std::to_string(c.mapHeight);
    EXPECT_EQ(layout.width % 2, 0) << where;
    EXPECT_EQ(layout.height % 2, 0) << where;
    EXPECT_GE(layout.mapY, 0) << where;
    EXPECT_GE(layout.chartY, 0) << where;
    EXPECT_LE(layout.mapY + c.mapHeight, layout.height) << where;
    EXPECT_LE(layout.chartY + c.chartHeight, layout.height) << where;
    EXPECT_EQ(layout.mapX, 0) << where;
    EXPECT_GT(layout.chartX, layout.mapX + c.mapWidth - 1) << where;
    EXPECT_LE(layout.chartX + c.chartWidth, layout.width) << where;
    EXPECT_GE(layout.width - (layout.chartX + c.chartWidth), 0) << where;
    EXPECT_LE(layout.width - (layout.chartX + c.chartWidth), 1) << where;  // no more than the evening pixel
  }
}

}  // namespace
}  // namespace quillmere::cli
