// SPDX-License-Identifier: MIT
#pragma once
// The runs of one shard that a folder's runs table does not hold yet, in
// ascending order, found one at a time as the sweep asks for them: memory
// does not grow with the number of runs, planned or done.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiments/settings/sweep_plan.h"
#include "experiments/tables/run_join.h"

namespace quillmere::experiments {

class TodoRuns {
 public:
  // `runs`: a runs table whose rows are all of finished runs.
  TodoRuns(Shard shard, std::uint64_t runCount, const TableScan& runs);
  TodoRuns(const TodoRuns&) = delete;
  TodoRuns& operator=(const TodoRuns&) = delete;

  bool Open(std::string& complaint);
  // The next run to make; nothing at the end, or when reading fails (with a complaint).
  std::optional<std::uint64_t> Next(std::string& complaint);

 private:
  Shard shard_;
  std::uint64_t runCount_;
  std::vector<FolderTables> done_;
  RunJoin join_;
  std::optional<std::uint64_t> candidate_;
  JoinedRun finished_;
  bool hasFinished_ = false;
};

}  // namespace quillmere::experiments
