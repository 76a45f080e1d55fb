#pragma once
// The runner's pictures are drawn by the window's views with Qt. A plain run
// should not pay for loading Qt, and a cluster node may have no Qt at all, so
// the drawing lives in a module (quillmere_pictures) that the runner loads
// only when a command asks for pictures. This is the module's interface; it
// is built with the runner from the same tree and checks that it matches.

#include <string>

#include "dynamics/run.h"

namespace quillmere::cli {

enum class Picture { kMap, kChart };

// A run's map and chart as the window would show them at its end, drawn as
// the run goes by observing it. The module only draws and encodes; the runner
// writes the files, so every write is checked the same way.
class RunPictures : public RunObserver {
 public:
  // The picture as it stands, encoded as PNG; false when the encoder fails.
  virtual bool Png(Picture which, std::string& png) = 0;
};

// Raised whenever this interface changes, so an older module is refused.
inline constexpr int kPictureModuleVersion = 2;

using MakeRunPictures = RunPictures* (*)(const Model& model);

// The module's entry points, by name.
inline constexpr const char* kMakeRunPicturesSymbol = "QuillmereMakeRunPictures";
inline constexpr const char* kPictureModuleVersionSymbol = "QuillmerePictureModuleVersion";

// Loads the module on first use. Null, with a one-line reason in `why`, when
// this build has no image support or the module cannot be loaded.
MakeRunPictures LoadPictureModule(std::string& why);

}  // namespace quillmere::cli
