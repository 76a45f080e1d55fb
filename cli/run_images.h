#pragma once
// Pictures of a run for the headless runner: the map and the chart drawn into
// images by the window's own views, through the run's display hand-offs as
// the run goes, and saved as PNG files when it has ended.

#include <memory>
#include <ostream>
#include <string>

#include "dynamics/run_display.h"
#include "model/model_state.h"

namespace quillmere::cli {

struct ImagePaths {
  std::string map;    // empty: no map image
  std::string chart;  // empty: no chart image
  bool Any() const { return !map.empty() || !chart.empty(); }
};

class RunImages {
 public:
  // Starts the GUI machinery that text drawing needs (off screen when no
  // platform is chosen), unless the process already has it.
  explicit RunImages(const Model& model);
  ~RunImages();
  RunImages(const RunImages&) = delete;
  RunImages& operator=(const RunImages&) = delete;

  RunDisplay& Display();

  // Writes the requested images; on failure names the file on err.
  bool Save(const ImagePaths& paths, std::ostream& err);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quillmere::cli
