// SPDX-License-Identifier: MIT
#pragma once
// A drawing box: the views draw on its raster image at any moment, and the
// box shows that image. Drawing reaches the screen only when pushed, so a run
// can draw thousands of cells and show them at the display's pace; anything
// the window system repaints comes from the image, so the box never loses
// its picture.

#include <QImage>
#include <QWidget>

#include "view/raster_canvas.h"

namespace quillmere::app {

class PaintBox final : public QWidget {
 public:
  PaintBox(int width, int height, TColor background, QWidget* parent);

  RasterCanvas& Surface() { return surface_; }
  const QImage& Image() { return surface_.Image(); }

  // Repaints, at once, the area drawn since the last push; nothing when the
  // box cannot be seen (its image shows in full when it next can).
  void Push();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RasterCanvas surface_;
};

}  // namespace quillmere::app
