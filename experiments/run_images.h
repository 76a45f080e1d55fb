#pragma once
// Pictures of a run for the headless runner: the map and the chart that the
// window would show at the run's end, drawn by the image support module (see
// picture_module.h) as it observes the run, and saved as PNG files.

#include <memory>
#include <ostream>
#include <string>

#include "experiments/picture_module.h"
#include "model/model_state.h"

namespace quillmere::experiments {

struct ImagePaths {
  std::string map;    // empty: no map image
  std::string chart;  // empty: no chart image
  bool Any() const { return !map.empty() || !chart.empty(); }
};

class RunImages {
 public:
  // Whether this build and installation can draw pictures; if not, why.
  static bool Available(std::string& why);

  // Only where Available.
  explicit RunImages(const Model& model);

  RunObserver& Observer() { return *pictures_; }

  // Writes the requested images; on failure names the file on err.
  bool Save(const ImagePaths& paths, std::ostream& err);

 private:
  std::unique_ptr<RunPictures> pictures_;
};

}  // namespace quillmere::experiments
