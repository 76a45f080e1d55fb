// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_checkpoints.h"

#include <cstdio>

#include "experiments/build_info.h"
#include "model/checkpoint_file.h"

namespace quillmere::experiments {

CheckpointOutput::CheckpointOutput(std::string path, CheckpointSchedule schedule, std::optional<RunCheckpoint> start)
    : path_(std::move(path)), schedule_(std::move(schedule)), latest_(std::move(start)) {}

void CheckpointOutput::RoundSettled(const SettledRound& settled) {
  // Kept at every round, so that an interruption within the next one still
  // finds the state of a whole round; a copy of the codes costs far less
  // than the round's trials.
  latest_ = settled.run.Checkpoint();
  latestWritten_ = false;
  if (schedule_.every > 0 && settled.Round % schedule_.every == 0 && failure_.empty()) {
    latestWritten_ = Write(*latest_);
  }
}

void CheckpointOutput::Finish(const RunResult& result, std::vector<Failure>& failures) {
  if (!schedule_.keepFinished && (result.stopReasons & kStopInterrupted) == 0) {
    std::remove(path_.c_str());
  } else if (latest_ && !latestWritten_ && failure_.empty()) {
    Write(*latest_);
  }
  if (!failure_.empty()) failures.push_back(WriteFailure(failure_));
}

bool CheckpointOutput::Write(const RunCheckpoint& checkpoint) {
  if (schedule_.companion) {
    if (auto reason = schedule_.companion()) {
      failure_ = *reason;
      return false;
    }
  }
  const std::string program = ProgramVersion() + " (revision " + SourceRevision() + ")";
  if (const auto reason = WriteCheckpointFile(path_, checkpoint, program)) {
    failure_ = *reason;
    return false;
  }
  return true;
}

}  // namespace quillmere::experiments
