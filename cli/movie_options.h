// SPDX-License-Identifier: MIT
#pragma once
// The movie options of `run` and `sweep`, and their check before any run.

#include <string>

#include "experiments/failure.h"
#include "experiments/outputs/picture_module.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace quillmere::cli {

inline constexpr int kDefaultMovieFps = 10;
using experiments::kMaxMovieFps;

struct MovieOptions {
  std::string path;  // empty: no movie (a sweep names its own)
  int fps = kDefaultMovieFps;
  int every = 0;         // 0: frames at round ends only
  bool caption = false;  // the round (and trial) under the map
};

// Adds --fps, --movie-every and --movie-caption, each needing `movie` (the
// option that asks for movies).
void AddMovieTimingOptions(CLI::App& command, MovieOptions& options, CLI::Option* movie);

// The movie of options.path, checked before any run: the path's extension
// must name a format that this build and installation can encode; the
// failure names `option`.
experiments::Status CheckMovieFile(const std::string& option, const MovieOptions& options,
                                   experiments::MovieRequest& request);

// Whether this build and installation can encode the format; the failure names `option`.
experiments::Status CheckMovieFormat(const std::string& option, experiments::MovieFormat format);

}  // namespace quillmere::cli
