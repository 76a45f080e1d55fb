/*
 * Passes movie making on to the picture module, if it loads and can encode the format.
 */
#include "cli/run_movie.h"

namespace quillmere::cli {

bool RunMovieFile::Available(const MovieSpec& spec, std::string& why) {
  const PictureModule* module = LoadPictureModule(why);
  return module != nullptr && module->canEncodeMovie(spec.format, why);
}

RunMovieFile::RunMovieFile(const Model& model, const MovieSpec& spec) {
  std::string why;
  // Relies on an earlier successful Available, as the module pointer is not tested here.
  movie_.reset(LoadPictureModule(why)->makeMovie(model, spec));
}

bool RunMovieFile::Finish(std::ostream& err) {
  std::string complaint;
  if (movie_->Finish(complaint)) return true;
  err << "quillmere-cli: " << complaint << '\n';
  return false;
}

}  // namespace quillmere::cli
