// SPDX-License-Identifier: MIT
#pragma once
// A run's movie as the run goes: a frame for the starting population, one at
// the end of each round and, with `every`, one after every `every` trials
// within a round (not after a round's last trial: its frame is the round's).
// Each frame is the map and the chart side by side (movie_layout.h), drawn
// by the views as for the PNG pictures, and is encoded at once. A caption
// strip says the round ("Round 12") or, within a round, the trial
// ("Round 13, trial 500").

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "pictures/movie_encoder.h"
#include "pictures/movie_layout.h"
#include "pictures/picture_interface.h"
#include "pictures/run_canvases.h"

namespace quillmere::pictures {

class MovieRecorder final : public RunMovie {
 public:
  MovieRecorder(const Model& model, MovieRequest request);

  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;
  bool WantsTrials() const override { return request_.every > 0; }
  void TrialEnded(const TrialRecord& record) override;

  bool Finish(std::string& complaint) override;

 private:
  void AddFrame(const std::string& caption);
  void DrawCaption(const std::string& text);
  void Failed(const std::string& why);

  const Model& model_;
  MovieRequest request_;
  MovieLayout layout_;  // known once the run has seeded its world
  RunCanvases canvases_;
  QImage frame_;
  MovieEncoder encoder_;
  bool recording_ = false;
  std::int32_t round_ = 0;  // the latest round ended
  std::string complaint_;   // the first failure
};

}  // namespace quillmere::pictures
