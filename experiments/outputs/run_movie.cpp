// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_movie.h"

namespace quillmere::experiments {

// Answers in two steps, and `why` is filled by whichever fails: loading the module, or the
// module's own check of the format.
bool RunMovieFile::Available(const MovieRequest& request, std::string& why) {
  const PictureModule* module = LoadPictureModule(why);
  return module != nullptr && module->canEncodeMovie(request.format, why);
}

RunMovieFile::RunMovieFile(const Model& model, const MovieRequest& request) {
  std::string why;
  // Needs Available to have returned true, since the module pointer is used here without a null
  // test.
  movie_.reset(LoadPictureModule(why)->makeMovie(model, request));
}

void RunMovieFile::Finish(const RunResult& /*result*/, std::vector<Failure>& failures) {
  if (std::string complaint; !movie_->Finish(complaint)) failures.push_back(OutputFailure(complaint));
}

}  // namespace quillmere::experiments
