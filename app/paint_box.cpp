// SPDX-License-Identifier: MIT
#include "app/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace quillmere::app {

// Shows an off-screen image one to one, repainting only the parts drawn on or exposed.
PaintBox::PaintBox(int width, int height, TColor background, QWidget* parent)
    : QWidget(parent), surface_(width, height, background) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
  setFocusPolicy(Qt::NoFocus);
}

void PaintBox::Push() {
  const QRect dirty = surface_.TakeDirtyRect();
  // repaint paints before it returns, so a handler that holds the event loop can still show its
  // drawing.
  if (!dirty.isEmpty()) repaint(dirty);
}

void PaintBox::paintEvent(QPaintEvent* event) {
  const QImage& image = surface_.Image();
  QPainter painter(this);
  for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), image, rect);
}

}  // namespace quillmere::app
