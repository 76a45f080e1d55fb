// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_checkpoints.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "experiments/build_info.h"
#include "experiments/files/file_output.h"
#include "model/checkpoint_file.h"

namespace quillmere::experiments {
namespace {

// A regular file only: a device or a pipe is no earlier checkpoint.
void RemoveEarlierFile(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
}

}  // namespace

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
    if (!latestWritten_ && schedule_.stopOnFailure != nullptr) {
      schedule_.stopOnFailure->store(true, std::memory_order_relaxed);
    }
  }
}

void CheckpointOutput::Finish(const RunResult& result, std::vector<Failure>& failures) {
  if (!schedule_.keepFinished && (result.stopReasons & kStopInterrupted) == 0) {
    std::remove(path_.c_str());
  } else if (!latest_) {
    RemoveEarlierFile(path_);
  } else if (!latestWritten_ && failure_.empty()) {
    latestWritten_ = Write(*latest_);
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
  if (!WriteCheckpoint(path_, checkpoint, failure_)) return false;
  writtenRound_ = checkpoint.round;
  return true;
}

bool WriteCheckpoint(const std::string& path, const RunCheckpoint& checkpoint, std::string& failure) {
  const std::string program = ProgramVersion() + " (revision " + SourceRevision() + ")";
  // Under its working name and renamed, as every file of a run (a device or
  // a pipe written directly); the failure quotes the file that could not be written.
  if (const int errnum = WriteWholeFile(path, EncodeCheckpoint(checkpoint, program), false); errnum != 0) {
    failure = "cannot write checkpoint '" + WorkingPath(path) + "': " + SystemReason(errnum);
    return false;
  }
  return true;
}

}  // namespace quillmere::experiments
