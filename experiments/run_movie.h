#pragma once
// A movie of a run for the headless runner, made by the image support module
// (see picture_module.h) as it observes the run.

#include <memory>
#include <ostream>
#include <string>

#include "experiments/picture_module.h"
#include "model/model_state.h"

namespace quillmere::experiments {

class RunMovieFile {
 public:
  // Whether this build and installation can encode the requested format; if
  // not, why in one line (no image support, no movie support, an encoder
  // missing from the installed libraries).
  static bool Available(const MovieRequest& request, std::string& why);

  // Only where Available.
  RunMovieFile(const Model& model, const MovieRequest& request);

  RunObserver& Observer() { return *movie_; }

  // Completes the file after the run; on failure names it on err.
  bool Finish(std::ostream& err);

 private:
  std::unique_ptr<RunMovie> movie_;
};

}  // namespace quillmere::experiments
