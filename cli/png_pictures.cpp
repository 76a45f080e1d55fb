// The image support's PNG files: a run's final map and chart.

#include "cli/png_pictures.h"

#include <QString>

namespace quillmere::cli {
namespace {

bool SaveImage(const QImage& image, const std::string& path, const char* what, std::string& complaint) {
  // An empty path means that this picture was not asked for, which counts as success.
  if (path.empty()) return true;
  if (image.save(QString::fromStdString(path), "PNG")) return true;
  complaint += "cannot write " + std::string(what) + " image to '" + path + "'\n";
  return false;
}

}  // namespace

bool PngPictures::Save(const std::string& mapPath, const std::string& chartPath, std::string& complaint) {
  // Both pictures are tried before the results are joined, so a failed map does not keep the chart
  // from being saved, and the complaint can name both.
  const bool mapSaved = SaveImage(canvases_.Map(), mapPath, "map", complaint);
  const bool chartSaved = SaveImage(canvases_.Chart(), chartPath, "chart", complaint);
  return mapSaved && chartSaved;
}

}  // namespace quillmere::cli
