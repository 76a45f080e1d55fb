// SPDX-License-Identifier: MIT
#pragma once
// A movie of a run as an output, made by the image support module (see
// picture_module.h) as it observes the run, and completed after it (an
// interrupted run's movie holds the frames up to where it stopped).

#include <memory>
#include <string>
#include <vector>

#include "experiments/outputs/picture_module.h"
#include "experiments/outputs/run_assembly.h"
#include "model/model_state.h"

namespace quillmere::experiments {

class RunMovieFile final : public RunOutput {
 public:
  // Whether this build and installation can encode the requested format; if
  // not, why in one line (no image support, no movie support, an encoder
  // missing from the installed libraries).
  static bool Available(const MovieRequest& request, std::string& why);

  // Only where Available.
  RunMovieFile(const Model& model, const MovieRequest& request);

  void RunStarted(const RunStart& start) override { movie_->RunStarted(start); }
  void RoundEnded(const RoundRecord& record) override { movie_->RoundEnded(record); }
  bool WantsTrials() const override { return movie_->WantsTrials(); }
  void TrialEnded(const TrialRecord& record) override { movie_->TrialEnded(record); }
  void RunEnded(const RunResult& result) override { movie_->RunEnded(result); }

  // Completes the file; on failure nothing is left at its path.
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  std::unique_ptr<RunMovie> movie_;
};

}  // namespace quillmere::experiments
