#include "experiments/run_checkpoints.h"

#include "experiments/build_info.h"
#include "model/checkpoint_file.h"

namespace quillmere::experiments {

CheckpointOutput::CheckpointOutput(std::string path, int every, std::optional<RunCheckpoint> start)
    : path_(std::move(path)), every_(every), latest_(std::move(start)) {}

void CheckpointOutput::RoundSettled(const SettledRound& settled) {
  // Kept at every round, so that an interruption within the next one still
  // finds the state of a whole round; a copy of the codes costs far less
  // than the round's trials.
  latest_ = settled.run.Checkpoint();
  latestWritten_ = false;
  if (every_ > 0 && settled.Round % every_ == 0 && failure_.empty()) latestWritten_ = Write(*latest_);
}

void CheckpointOutput::Finish(const RunResult& /*result*/, std::vector<Failure>& failures) {
  if (latest_ && !latestWritten_ && failure_.empty()) Write(*latest_);
  if (!failure_.empty()) failures.push_back(WriteFailure(failure_));
}

bool CheckpointOutput::Write(const RunCheckpoint& checkpoint) {
  const std::string program = ProgramVersion() + " (revision " + SourceRevision() + ")";
  if (const auto reason = WriteCheckpointFile(path_, checkpoint, program)) {
    failure_ = *reason;
    return false;
  }
  return true;
}

}  // namespace quillmere::experiments
