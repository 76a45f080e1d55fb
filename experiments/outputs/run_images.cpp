// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_images.h"

#include "experiments/files/file_output.h"

namespace quillmere::experiments {
namespace {

// Encoded in memory and written through WriteWholeFile: the picture appears
// under its name only once complete, and a failure says why. Standard output
// ("-") is checked by its own output.
Status SaveImage(RunPictures& pictures, Picture which, const std::string& path, CheckedStream* out) {
  if (path.empty()) return {};
  const std::string what = which == Picture::kMap ? "map" : "chart";
  std::string png;
  if (!pictures.Png(which, png)) {
    return OutputFailure("cannot write " + what + " image to '" + path + "': the PNG encoder failed");
  }
  if (path == "-" && out != nullptr) {
    out->Write(png);
    return {};
  }
  const int errnum = WriteWholeFile(path, png, false);
  if (errnum == 0) return {};
  return OutputFailure("cannot write " + what + " image to '" + path + "': " + SystemReason(errnum));
}

}  // namespace

bool RunImages::Available(std::string& why) { return LoadPictureModule(why) != nullptr; }

RunImages::RunImages(const Model& model, ImagePaths paths, CheckedStream* out) : paths_(std::move(paths)), out_(out) {
  std::string why;
  pictures_.reset(LoadPictureModule(why)->makePictures(model));
}

void RunImages::Finish(const RunResult& result, std::vector<Failure>& failures) {
  if (result.stopReasons & kStopInterrupted) return;
  for (const Picture which : {Picture::kMap, Picture::kChart}) {
    const Status saved = SaveImage(*pictures_, which, which == Picture::kMap ? paths_.map : paths_.chart, out_);
    if (!saved.Ok()) failures.push_back(saved.Why());
  }
}

}  // namespace quillmere::experiments
