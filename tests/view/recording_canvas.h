// SPDX-License-Identifier: MIT
#pragma once
// A canvas that keeps the polygons drawn on it, with the colours they were
// drawn in, so tests can compare a chart column with its exact vertices.

#include <span>
#include <string_view>
#include <vector>

#include "view/canvas.h"

namespace quillmere::test {

struct RecordedPolygon {
  std::vector<TPoint> points;
  TColor pen;
  TColor brush;
};

class RecordingCanvas final : public Canvas {
 public:
  void SetPenColor(TColor color) override { pen_ = color; }
  void SetBrushColor(TColor color) override { brush_ = color; }
  void SetFontName(std::string_view) override {}
  void SetFontBold(bool) override {}
  void SetFontColor(TColor) override {}
  void SetFontSize(int) override {}
  void Rectangle(int, int, int, int) override { ++rectangles; }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void TextOut(int, int, std::string_view) override {}
  void Polygon(std::span<const TPoint> points) override {
    polygons.push_back({{points.begin(), points.end()}, pen_, brush_});
  }

  std::vector<RecordedPolygon> polygons;
  int rectangles = 0;

 private:
  TColor pen_ = clBlack;
  TColor brush_ = clWhite;
};

}  // namespace quillmere::test
