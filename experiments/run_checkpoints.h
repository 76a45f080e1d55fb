#pragma once
// A run's checkpoint file (`run --checkpoint`): the exact state of the run
// at its last whole round, written when the run ends however it ends (an
// interrupted run's is that of the round before the interruption) and, with
// `every`, after every `every`-th round as well. Each write replaces the
// file whole (see model/checkpoint_file.h), so a kill while writing leaves the
// earlier checkpoint.

#include <optional>
#include <string>
#include <vector>

#include "experiments/run_assembly.h"
#include "model/run_checkpoint.h"

namespace quillmere::experiments {

class CheckpointOutput final : public RunOutput {
 public:
  // `start`: the checkpoint a continued run began from, written should no
  // round follow it.
  CheckpointOutput(std::string path, int every, std::optional<RunCheckpoint> start);

  void RoundSettled(const SettledRound& settled) override;
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  bool Write(const RunCheckpoint& checkpoint);

  std::string path_;
  int every_;
  std::optional<RunCheckpoint> latest_;
  bool latestWritten_ = false;
  std::string failure_;  // the first
};

}  // namespace quillmere::experiments
