// SPDX-License-Identifier: MIT
#pragma once
// A run's checkpoint file (`run --checkpoint`): the exact state of the run
// at its last whole round, written when the run ends however it ends (an
// interrupted run's is that of the round before the interruption) and, with
// `every`, after every `every`-th round as well. Each write replaces the
// file whole (see WriteWholeFile), so a kill while writing leaves the earlier
// checkpoint; a device or a pipe is written directly, never replaced.
// A run stopped before its first round ended has no state to keep: its
// checkpoint file, an earlier run's if any, is removed, so that it is never
// taken for this run's.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "experiments/outputs/run_assembly.h"
#include "model/run_checkpoint.h"

namespace quillmere::experiments {

// Writes `checkpoint` to `path` as every whole file is written (replacing a
// regular file only, a device or a pipe written directly), under this
// program's version; false with the one-line reason in `failure` otherwise.
bool WriteCheckpoint(const std::string& path, const RunCheckpoint& checkpoint, std::string& failure);

struct CheckpointSchedule {
  int every = 0;  // also after every `every`-th round; 0: only when the run ends
  // Whether a run that ends by a stop rule keeps its last checkpoint; a
  // sweep removes it instead, its tables holding the finished run.
  bool keepFinished = true;
  // Writes what must go with each checkpoint, before it: a failure's one-line reason.
  std::function<std::optional<std::string>()> companion;
  // Set when a checkpoint of `every` cannot be written, so that the run stops
  // after that round (keeping the checkpoint written before) rather than go
  // on without one; null: it goes on.
  std::atomic<bool>* stopOnFailure = nullptr;
};

class CheckpointOutput final : public RunOutput {
 public:
  // `start`: the checkpoint a continued run began from, written should no
  // round follow it.
  CheckpointOutput(std::string path, CheckpointSchedule schedule, std::optional<RunCheckpoint> start);

  void RoundSettled(const SettledRound& settled) override;
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

  // The round of the checkpoint last written whole at the path, if any.
  std::optional<std::int32_t> WrittenRound() const { return writtenRound_; }
  // After Finish: whether the file holds the state of this run's last whole round.
  bool Kept() const { return latest_.has_value() && latestWritten_; }

 private:
  bool Write(const RunCheckpoint& checkpoint);

  std::string path_;
  CheckpointSchedule schedule_;
  std::optional<RunCheckpoint> latest_;
  bool latestWritten_ = false;
  std::optional<std::int32_t> writtenRound_;
  std::string failure_;  // the first
};

}  // namespace quillmere::experiments
