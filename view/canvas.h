// SPDX-License-Identifier: MIT
#pragma once
// The drawing surface that the map view and the chart draw on: exactly the
// operations they use, so that a raster image, the window or a do-nothing
// stub can stand behind it. Coordinates are pixels from the top left corner,
// x to the right, y downwards; all drawing is clipped to the surface.

#include <span>
#include <string_view>

#include "view/color.h"

namespace quillmere {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColor(TColor color) = 0;    // pen width is always 1 pixel, solid
  virtual void SetBrushColor(TColor color) = 0;  // solid brush

  virtual void SetFontName(std::string_view family) = 0;
  virtual void SetFontBold(bool bold) = 0;
  virtual void SetFontColor(TColor color) = 0;
  virtual void SetFontSize(int points) = 0;  // points at 96 dots per inch

  // Filled with the brush, outlined with the pen; the right and bottom edges
  // (x2 and y2) are excluded.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;

  virtual void MoveTo(int x, int y) = 0;
  // A pen line from the current position to (x, y), that end point not drawn;
  // (x, y) becomes the current position.
  virtual void LineTo(int x, int y) = 0;

  // Text with its top left corner at (x, y), on a background of the brush colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;

  // A closed polygon through the points, filled with the brush and outlined with the pen.
  virtual void Polygon(std::span<const TPoint> points) = 0;
};

}  // namespace quillmere
