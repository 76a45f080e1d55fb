/*
 * Wraps the movie made by the picture module, which observes the run through Observer and is
 * completed by Finish, with any complaint printed.
 */
#include "experiments/run_movie.h"

namespace quillmere::experiments {

bool RunMovieFile::Available(const MovieRequest& request, std::string& why) {
  const PictureModule* module = LoadPictureModule(why);
  return module != nullptr && module->canEncodeMovie(request.format, why);
}

RunMovieFile::RunMovieFile(const Model& model, const MovieRequest& request) {
  std::string why;
  // Available must have returned true first: the module is used without a null test.
  movie_.reset(LoadPictureModule(why)->makeMovie(model, request));
}

bool RunMovieFile::Finish(std::ostream& err) {
  std::string complaint;
  if (movie_->Finish(complaint)) return true;
  err << "quillmere-cli: " << complaint << '\n';
  return false;
}

}  // namespace quillmere::experiments
