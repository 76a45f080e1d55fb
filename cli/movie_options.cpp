// SPDX-License-Identifier: MIT
#include "cli/movie_options.h"

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "experiments/outputs/run_movie.h"
#include "model/world.h"

namespace quillmere::cli {

using namespace experiments;

// Each option needs `movie`, so giving one without it is a parse error and not a setting silently
// ignored.
void AddMovieTimingOptions(CLI::App& command, MovieOptions& options, CLI::Option* movie) {
  AddWholeNumberOption(command, "--fps", options.fps, 1, kMaxMovieFps, "a whole number from 1 to 60",
                       "Frames per second of the movie (default 10)")
      ->needs(movie);
  // The cast comes before the multiplication, so the limit is computed in 64 bits.
  AddWholeNumberOption(command, "--movie-every", options.every, 1, static_cast<std::uint64_t>(kMaxSide) * kMaxSide,
                       "a whole number from 1 to " + std::to_string(kMaxSide * kMaxSide),
                       "Also a movie frame after every N trials within a round (default: at round ends only)")
      ->needs(movie);
  command
      .add_flag("--movie-caption", options.caption,
                "Say the round (and with --movie-every the trial) in a strip under the map of each frame")
      ->needs(movie);
}

// The request carries nothing but the format, so availability can be asked before there is a file
// name.
Status CheckMovieFormat(const std::string& option, MovieFormat format) {
  MovieRequest request;
  request.format = format;
  if (std::string why; !RunMovieFile::Available(request, why)) return UsageFailure(option + ": " + why);
  return {};
}

// An unknown extension leaves `request` as it was, but a known format that is unavailable has
// already filled it: use it only when the status is Ok.
Status CheckMovieFile(const std::string& option, const MovieOptions& options, MovieRequest& request) {
  const auto format = MovieFormatOfPath(options.path);
  if (!format) {
    return UsageFailure(option + ": '" + options.path +
                        "' names no movie format by its extension (.mp4, .webm, .gif or .mkv)");
  }
  // Filled by position, so the values must follow the order of MovieRequest's fields.
  request = MovieRequest{options.path, *format, options.fps, options.every, 0, options.caption};
  return CheckMovieFormat(option, *format);
}

}  // namespace quillmere::cli
