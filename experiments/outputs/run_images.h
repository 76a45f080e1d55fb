// SPDX-License-Identifier: MIT
#pragma once
// A run's pictures as an output: the map and the chart that the window would
// show at the run's end, drawn by the image support module (see
// picture_module.h) as it observes the run, and saved as PNG files when it
// has ended (an interrupted run has no end to show).

#include <memory>
#include <string>
#include <vector>

#include "experiments/files/checked_stream.h"
#include "experiments/outputs/picture_module.h"
#include "experiments/outputs/run_assembly.h"
#include "model/model_state.h"

namespace quillmere::experiments {

struct ImagePaths {
  std::string map;    // empty: no map image
  std::string chart;  // empty: no chart image
  bool Any() const { return !map.empty() || !chart.empty(); }
};

class RunImages final : public RunOutput {
 public:
  // Whether this build and installation can draw pictures; if not, why.
  static bool Available(std::string& why);

  // Only where Available. A path "-" writes its picture to `out`.
  RunImages(const Model& model, ImagePaths paths, CheckedStream* out = nullptr);

  void RunStarted(const RunStart& start) override { pictures_->RunStarted(start); }
  void RoundEnded(const RoundRecord& record) override { pictures_->RoundEnded(record); }
  void RunEnded(const RunResult& result) override { pictures_->RunEnded(result); }

  // Writes the requested images; each failure names its file.
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  std::unique_ptr<RunPictures> pictures_;
  ImagePaths paths_;
  CheckedStream* out_;
};

}  // namespace quillmere::experiments
