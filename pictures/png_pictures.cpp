// SPDX-License-Identifier: MIT
// The image support's PNG pictures: a run's final map and chart.

#include "pictures/png_pictures.h"

#include <QBuffer>
#include <QByteArray>

namespace quillmere::pictures {

bool PngPictures::Png(Picture which, std::string& png) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  const QImage& image = which == Picture::kMap ? canvases_.Map() : canvases_.Chart();
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

}  // namespace quillmere::pictures
