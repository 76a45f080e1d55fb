// SPDX-License-Identifier: MIT
#pragma once
// Reading a raster canvas in the canvas's own colour values.

#include <QImage>
#include <QRect>

#include "view/color.h"
#include "view/raster_canvas.h"

namespace quillmere::test {

inline TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 | static_cast<TColor>(qBlue(rgb)) << 16;
}

// How many pixels of the area have exactly this colour.
inline int CountColor(const QImage& image, const QRect& area, TColor color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += PixelAt(image, x, y) == color ? 1 : 0;
  return count;
}

}  // namespace quillmere::test
