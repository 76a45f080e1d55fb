// SPDX-License-Identifier: MIT
#pragma once
// The image support's pictures: the map and the chart drawn as the run goes,
// encoded as PNG at its end.

#include <string>

#include "pictures/picture_interface.h"
#include "pictures/run_canvases.h"

namespace quillmere::pictures {

class PngPictures final : public RunPictures {
 public:
  explicit PngPictures(const Model& model) : canvases_(model) {}

  void RunStarted(const RunStart& /*start*/) override { canvases_.Start(); }
  void RoundEnded(const RoundRecord& record) override { canvases_.EndRound(record.Round); }

  bool Png(Picture which, std::string& png) override;

 private:
  RunCanvases canvases_;
};

}  // namespace quillmere::pictures
