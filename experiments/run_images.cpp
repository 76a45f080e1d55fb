/*
 * Has the picture module draw a run's map and chart, and writes them as PNG files. Available must
 * have returned true before an object is made, because the constructor uses the module without a
 * null test. The pictures observe the run through Observer, and Save encodes what they hold when
 * it is called.
 */
#include "experiments/run_images.h"

#include "experiments/file_output.h"

namespace quillmere::experiments {
namespace {

// Encoded in memory and written through WriteWholeFile: the picture appears
// under its name only once complete, and a failure says why.
bool SaveImage(RunPictures& pictures, Picture which, const std::string& path, std::ostream& err) {
  // An empty path means the image was not asked for, which counts as success.
  if (path.empty()) return true;
  const char* what = which == Picture::kMap ? "map" : "chart";
  std::string png;
  if (!pictures.Png(which, png)) {
    err << "quillmere-cli: cannot write " << what << " image to '" << path << "': the PNG encoder failed\n";
    return false;
  }
  const int errnum = WriteWholeFile(path, png, false);
  if (errnum == 0) return true;
  err << "quillmere-cli: cannot write " << what << " image to '" << path << "': " << SystemReason(errnum) << '\n';
  return false;
}

}  // namespace

bool RunImages::Available(std::string& why) { return LoadPictureModule(why) != nullptr; }

RunImages::RunImages(const Model& model) {
  std::string why;
  pictures_.reset(LoadPictureModule(why)->makePictures(model));
}

bool RunImages::Save(const ImagePaths& paths, std::ostream& err) {
  const bool mapSaved = SaveImage(*pictures_, Picture::kMap, paths.map, err);
  // Saved even when the map failed, so one bad path does not cost both images.
  const bool chartSaved = SaveImage(*pictures_, Picture::kChart, paths.chart, err);
  return mapSaved && chartSaved;
}

}  // namespace quillmere::experiments
