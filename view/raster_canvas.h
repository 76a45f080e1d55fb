// SPDX-License-Identifier: MIT
#pragma once
// A canvas over an RGB32 image, drawn with QPainter with geometry
// antialiasing off, so that every pixel follows the classic drawing-surface
// rules: rectangles without their right and bottom edges, lines without their
// end point, polygons filled and outlined, text on the brush colour (smoothed
// glyphs, blended between the font colour and the brush colour). It remembers the
// area it has touched so that a window can push just that to the screen.

#include <memory>
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "view/canvas.h"

namespace quillmere {

// The QColor of a 0x00BBGGRR value.
QColor ToQColor(TColor color);

class RasterCanvas : public Canvas {
 public:
  RasterCanvas(int width, int height, TColor background);
  ~RasterCanvas() override;
  RasterCanvas(const RasterCanvas&) = delete;
  RasterCanvas& operator=(const RasterCanvas&) = delete;

  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void SetFontName(std::string_view family) override;
  void SetFontBold(bool bold) override;
  void SetFontColor(TColor color) override;
  void SetFontSize(int points) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  void Polygon(std::span<const TPoint> points) override;

  // The picture as drawn so far (finishes any painting in progress).
  const QImage& Image();

  // Fills the whole image (marks it all dirty); for a box's initial look.
  void Fill(TColor color);

  // The union of the areas drawn since the last call, clipped to the image;
  // empty when nothing was drawn. Resets the record.
  QRect TakeDirtyRect();

 private:
  QPainter& Painter();
  void Touch(const QRect& area);
  QFont CurrentFont() const;

  QImage image_;
  std::unique_ptr<QPainter> painter_;  // begun lazily, ended when the image is read
  QColor pen_{Qt::black};
  QColor brush_{Qt::white};
  QColor fontColor_{Qt::black};
  std::string fontFamily_;
  bool fontBold_ = false;
  int fontPoints_ = 8;
  QPoint position_;
  QRect dirty_;
};

}  // namespace quillmere
