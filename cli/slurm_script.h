// SPDX-License-Identifier: MIT
#pragma once
// `sweep --slurm-script FILE --shards N`: the sweep written as a Slurm array
// job of N shards and the merge of their folders as a job that waits for all
// of them (--dependency=afterok), so nobody hand-edits seeds or shard counts.
// Run with bash, the script submits both; run by Slurm, it makes one shard.

#include <cstdint>
#include <string>

#include "experiments/settings/plan_file.h"

namespace quillmere::cli {

struct SlurmScriptRequest {
  experiments::PlanRecord plan;           // the seed must be the one every shard uses
  std::string worldPath;                  // empty: random starting populations
  std::string pointsPath;                 // empty: the grid of the plan's lists
  std::vector<std::string> pointColumns;  // the settings the points file gives
  std::uint64_t shards = 1;               // array tasks
  unsigned threadsPerTask = 1;            // runs at a time in each task (its --cpus-per-task)
  std::string timeLimit;                  // each task's --time
  std::string outDir;                     // shards in OUT/shard-K, the merge in OUT/all
  std::string movieArguments;             // the movie options each shard repeats, or empty
  int checkpointEvery = 0;                // each shard's --checkpoint-every; 0: none
};

std::string SlurmArrayScript(const SlurmScriptRequest& request);

// `word` quoted for the shell where it needs it.
std::string ShellWord(const std::string& word);

}  // namespace quillmere::cli
