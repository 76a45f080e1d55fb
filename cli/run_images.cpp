/*
 * Passes drawing and saving on to a picture module loaded on demand.
 */
#include "cli/run_images.h"

namespace quillmere::cli {

bool RunImages::Available(std::string& why) { return LoadPictureModule(why) != nullptr; }

RunImages::RunImages(const Model& model) {
  std::string why;
  // The module pointer is used unchecked, so Available must have returned true first.
  pictures_.reset(LoadPictureModule(why)->makePictures(model));
}

bool RunImages::Save(const ImagePaths& paths, std::ostream& err) {
  std::string complaint;
  if (pictures_->Save(paths.map, paths.chart, complaint)) return true;
  err << "quillmere-cli: " << complaint;
  return false;
}

}  // namespace quillmere::cli
