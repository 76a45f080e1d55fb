// SPDX-License-Identifier: MIT
#pragma once
// Pictures of runs are drawn by the window's views with Qt. A plain run
// should not pay for loading Qt, and a cluster node may have no Qt at all, so
// the drawing lives in a module (pictures/, quillmere_pictures) that is
// loaded only when pictures or movies are asked for. This is the module's
// interface; it is built from the same tree and checked when loaded.

#include <string>

#include "dynamics/run.h"
#include "experiments/outputs/movie_format.h"

namespace quillmere::experiments {

enum class Picture { kMap, kChart };

// A run's map and chart as the window would show them at its end, drawn as
// the run goes by observing it. The module only draws and encodes; its caller
// writes the files, so every write is checked the same way.
class RunPictures : public RunObserver {
 public:
  // The picture as it stands, encoded as PNG; false when the encoder fails.
  virtual bool Png(Picture which, std::string& png) = 0;
};

struct MovieRequest {
  std::string path;
  MovieFormat format = MovieFormat::kMp4;
  int fps = 10;
  int every = 0;         // also a frame after every `every` trials within a round; 0: at round ends only
  int threads = 0;       // the encoder's threads; 0: its own choice
  bool caption = false;  // a strip under the map saying the round (and the trial)
};

// A run's movie: a frame of the map and chart (see pictures/movie_layout.h) for the
// starting population, at the end of each round and, when asked, within
// rounds, each encoded as the run goes.
class RunMovie : public RunObserver {
 public:
  // Completes the file after the run. False with the reason in `complaint`
  // when the movie could not be written whole; nothing is then left at its path.
  virtual bool Finish(std::string& complaint) = 0;
};

// Raised whenever this interface changes, so an older module is refused.
inline constexpr int kPictureModuleVersion = 4;

using MakeRunPictures = RunPictures* (*)(const Model& model);
using MakeRunMovie = RunMovie* (*)(const Model& model, const MovieRequest& request);
// Whether the module can encode this format; if not, why in one line.
using CanEncodeMovie = bool (*)(MovieFormat format, std::string& why);

// The module's entry points, by name.
inline constexpr const char* kMakeRunPicturesSymbol = "QuillmereMakeRunPictures";
inline constexpr const char* kMakeRunMovieSymbol = "QuillmereMakeRunMovie";
inline constexpr const char* kCanEncodeMovieSymbol = "QuillmereCanEncodeMovie";
inline constexpr const char* kPictureModuleVersionSymbol = "QuillmerePictureModuleVersion";

struct PictureModule {
  MakeRunPictures makePictures = nullptr;
  MakeRunMovie makeMovie = nullptr;
  CanEncodeMovie canEncodeMovie = nullptr;
};

// Loads the module on first use. Null, with a one-line reason in `why`, when
// this build has no image support or the module cannot be loaded.
const PictureModule* LoadPictureModule(std::string& why);

}  // namespace quillmere::experiments
