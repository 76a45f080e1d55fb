// SPDX-License-Identifier: MIT
#include "view/raster_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>
#include <QString>

namespace quillmere {

namespace {

// Font sizes are points on a 96-dpi surface, rounded to whole pixels as the
// classic toolkits do, so text does not depend on the screen's DPI.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

RasterCanvas::RasterCanvas(int width, int height, TColor background) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(ToQColor(background));
}

RasterCanvas::~RasterCanvas() = default;

QPainter& RasterCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    // Geometry stays on whole pixels; text keeps Qt's smoothing, since
    // unsmoothed small serif text is hardly legible with the substitute faces.
    painter_->setRenderHint(QPainter::Antialiasing, false);
  }
  return *painter_;
}

const QImage& RasterCanvas::Image() {
  painter_.reset();  // ends the painting, so the image is complete
  return image_;
}

void RasterCanvas::Fill(TColor color) {
  painter_.reset();
  image_.fill(ToQColor(color));
  Touch(image_.rect());
}

QRect RasterCanvas::TakeDirtyRect() { return std::exchange(dirty_, QRect()); }

void RasterCanvas::Touch(const QRect& area) { dirty_ |= area & image_.rect(); }

void RasterCanvas::SetPenColor(TColor color) { pen_ = ToQColor(color); }
void RasterCanvas::SetBrushColor(TColor color) { brush_ = ToQColor(color); }
void RasterCanvas::SetFontName(std::string_view family) { fontFamily_.assign(family); }
void RasterCanvas::SetFontBold(bool bold) { fontBold_ = bold; }
void RasterCanvas::SetFontColor(TColor color) { fontColor_ = ToQColor(color); }
void RasterCanvas::SetFontSize(int points) { fontPoints_ = points; }

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Written straight into the image: a map draws thousands of cells, and
  // five painter fills each cost more than the pixels. The raster painter
  // draws at once, so its pixels and these never overtake each other.
  const QRect area = QRect(x1, y1, x2 - x1, y2 - y1) & image_.rect();  // empty when nothing is left
  if (area.isEmpty()) return;
  const QRgb pen = pen_.rgb();
  const QRgb brush = brush_.rgb();
  const int left = area.left();
  const int right = area.right() + 1;  // one past the last column drawn
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
    // The outline covers the first and last row and column of the rectangle.
    const bool edgeRow = y == y1 || y == y2 - 1;
    std::fill(row + left, row + right, edgeRow ? pen : brush);
    if (left == x1) row[x1] = pen;
    if (right == x2) row[x2 - 1] = pen;
  }
  Touch(area);
}

void RasterCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void RasterCanvas::LineTo(int x, int y) {
  const QPoint from = std::exchange(position_, QPoint(x, y));
  const int dx = std::abs(x - from.x());
  const int dy = std::abs(y - from.y());
  if (dx == 0 && dy == 0) return;
  const int sx = x > from.x() ? 1 : -1;
  const int sy = y > from.y() ? 1 : -1;
  // Bresenham from the start point, stopping before the end point.
  std::vector<QPoint> pixels;
  pixels.reserve(static_cast<std::size_t>(std::max(dx, dy)));
  int px = from.x();
  int py = from.y();
  int error = dx - dy;
  while (px != x || py != y) {
    pixels.emplace_back(px, py);
    const int e2 = 2 * error;
    if (e2 > -dy) {
      error -= dy;
      px += sx;
    }
    if (e2 < dx) {
      error += dx;
      py += sy;
    }
  }
  QPainter& p = Painter();
  QRect area;
  for (const QPoint& pixel : pixels) area |= QRect(pixel, QSize(1, 1));
  if (dx == 0 || dy == 0) {
    p.fillRect(area, pen_);  // an axis-parallel line is a one-pixel strip
  } else {
    p.setPen(QPen(pen_, 0));
    p.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
  }
  Touch(area);
}

QFont RasterCanvas::CurrentFont() const {
  QFont font(QString::fromStdString(fontFamily_));
  font.setBold(fontBold_);
  font.setPixelSize(PointsToPixels(fontPoints_));
  return font;
}

void RasterCanvas::TextOut(int x, int y, std::string_view text) {
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = CurrentFont();
  const QFontMetrics metrics(font);
  const QRect cell(x, y, metrics.horizontalAdvance(string), metrics.height());
  QPainter& p = Painter();
  p.fillRect(cell, brush_);
  p.setFont(font);
  p.setPen(QPen(fontColor_, 0));
  const QPoint baseline(x, y + metrics.ascent());
  p.drawText(baseline, string);
  Touch(cell | metrics.boundingRect(string).translated(baseline));
}

void RasterCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& point : points) polygon << QPoint(point.x, point.y);
  QPainter& p = Painter();
  p.setPen(QPen(pen_, 0));
  p.setBrush(brush_);
  p.drawPolygon(polygon, Qt::OddEvenFill);
  p.setBrush(Qt::NoBrush);
  const QRect bounds = polygon.boundingRect();  // includes the last row and column
  Touch(bounds);
}

}  // namespace quillmere
