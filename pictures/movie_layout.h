// SPDX-License-Identifier: MIT
#pragma once
// Where the map and the chart lie in a movie's frame: side by side as in the
// window, the map on the left, both centred on the frame's height, on white
// (the chart's own background, so its panel shows no edge); a caption, when
// asked for, is a strip under the map, the two centred together. The frame's
// sides are even, as H.264 and VP9 in yuv420p require; the sizes come from
// the views.

#include "view/chart_view.h"
#include "view/map_view.h"

namespace quillmere::pictures {

struct MovieLayout {
  int width;
  int height;
  int mapX;
  int mapY;
  int chartX;
  int chartY;
  int captionY;  // the strip's top, under the map (its height: kCaptionHeight)
};

inline constexpr int kMovieGap = 8;  // between the map and the chart, as in the window
inline constexpr TColor kMovieBackground = clWhite;
inline constexpr int kCaptionHeight = 18;  // room for the chart's 10-point labels

constexpr int RoundUpToEven(int n) { return n + (n & 1); }

constexpr MovieLayout LayOutMovie(int mapWidth = MapWidth, int mapHeight = MapHeight, int chartWidth = ChartWidth,
                                  int chartHeight = ChartHeight, bool caption = false) {
  const int left = mapHeight + (caption ? kCaptionHeight : 0);
  const int width = RoundUpToEven(mapWidth + kMovieGap + chartWidth);
  const int height = RoundUpToEven(left > chartHeight ? left : chartHeight);
  const int mapY = (height - left) / 2;
  return {width, height, 0, mapY, mapWidth + kMovieGap, (height - chartHeight) / 2, mapY + mapHeight};
}

}  // namespace quillmere::pictures
