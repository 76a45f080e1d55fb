// SPDX-License-Identifier: MIT
#include "app/button_glyphs.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace quillmere::app {
namespace {

// Paints the two button pictures on transparent square images and derives a greyed form from each.
// GlyphIcon puts a picture and its greyed form into one QIcon, so Qt switches between them as the
// button is enabled or disabled. All the pictures start from BlankGlyph, and DisabledGlyph relies
// on its transparent pixels to tell the shape from the ground.
QImage BlankGlyph() {
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so without this fill stray colours would show and
  // count as shape.
  image.fill(Qt::transparent);
  return image;
}

// Crisp pixels, as a small toolbar picture has them.
void BeginCrisp(QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing, false); }

// Transparent pixels have grey 0 and would pass the tone test alone, hence the alpha check. The
// door leaf (grey 108) counts as shape; the handle (214) and the white arrow (255) do not.
bool IsShape(QRgb pixel) { return qAlpha(pixel) > 0 && qGray(pixel) < 200; }

}  // namespace

QImage StartGlyph() {
  QImage image = BlankGlyph();
  QPainter painter(&image);
  BeginCrisp(painter);
  const QPolygon tick{QPoint(3, 9), QPoint(7, 13), QPoint(15, 4)};
  painter.setPen(QPen(QColor(0, 96, 0), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPolyline(tick);
  // The thinner bright stroke runs over the wide dark one, which stays visible as an outline.
  painter.setPen(QPen(QColor(0, 200, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPolyline(tick);
  return image;
}

QImage EndGlyph() {
  QImage image = BlankGlyph();
  QPainter painter(&image);
  BeginCrisp(painter);
  // The exit sign: a green plate with a white arrow pointing to the door.
  painter.fillRect(QRect(4, 0, 10, 5), QColor(0, 144, 0));
  painter.fillRect(QRect(6, 2, 5, 1), Qt::white);
  painter.fillRect(QRect(10, 1, 1, 3), Qt::white);
  // The door frame and the dark opening.
  painter.fillRect(QRect(3, 6, 12, 12), QColor(64, 64, 64));
  painter.fillRect(QRect(5, 8, 8, 10), Qt::black);
  // The door leaf, swung open on its left hinge.
  const QPolygon leaf{QPoint(5, 8), QPoint(9, 10), QPoint(9, 17), QPoint(5, 17)};
  painter.setPen(QColor(96, 48, 0));
  painter.setBrush(QColor(160, 96, 32));
  painter.drawPolygon(leaf);
  painter.fillRect(QRect(8, 13, 1, 2), QColor(255, 224, 96));  // the handle
  return image;
}

QImage DisabledGlyph(const QImage& normal) {
  const QImage source = normal.convertToFormat(QImage::Format_ARGB32);
  QImage image = BlankGlyph();
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (!IsShape(source.pixel(x, y))) continue;
      // The shifted copy of a pixel in the last column or row would fall outside the image, so it
      // is dropped.
      if (x + 1 < image.width() && y + 1 < image.height()) image.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
    }
  }
  // Grey goes on after white, so white remains only where the shifted copy falls outside the
  // shape: along lower right edges and in gaps such as the arrow.
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (IsShape(source.pixel(x, y))) image.setPixel(x, y, qRgb(128, 128, 128));
    }
  }
  return image;
}

QIcon GlyphIcon(const QImage& normal) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(DisabledGlyph(normal)), QIcon::Disabled);
  return icon;
}

}  // namespace quillmere::app
