// SPDX-License-Identifier: MIT
#include "experiments/sweep/todo_runs.h"

namespace quillmere::experiments {
namespace {

// Only the runs table tells which runs are done.
TableScan RoundsWithoutRows() {
  TableScan rounds;
  rounds.kind = TableKind::kRounds;
  return rounds;
}

}  // namespace

TodoRuns::TodoRuns(Shard shard, std::uint64_t runCount, const TableScan& runs)
    : shard_(shard), runCount_(runCount), done_{FolderTables{"", runs, RoundsWithoutRows(), {}}} {
  // Shards count from 1: shard 3 starts at run 2. With k - 1 at or past runCount there is no
  // candidate, and Next ends at once.
  if (shard.k - 1 < runCount) candidate_ = shard.k - 1;
}

bool TodoRuns::Open(std::string& complaint) {
  if (!join_.Open(done_, complaint)) return false;
  // One finished run is read ahead for Next to compare with; false means the end or a failure,
  // which the complaint tells apart.
  hasFinished_ = join_.Next(finished_, complaint);
  return complaint.empty();
}

std::optional<std::uint64_t> TodoRuns::Next(std::string& complaint) {
  while (candidate_) {
    const std::uint64_t index = *candidate_;
    candidate_ = shard_.After(index, runCount_);
    while (hasFinished_ && finished_.index < index) hasFinished_ = join_.Next(finished_, complaint);
    if (!complaint.empty()) return std::nullopt;
    // Both sequences ascend, so one pass suffices: with candidate 4 and finished runs 2 and 5, 2
    // is skipped, 4 returned and 5 kept for later candidates.
    if (!hasFinished_ || finished_.index != index) return index;
  }
  return std::nullopt;
}

}  // namespace quillmere::experiments
