// SPDX-License-Identifier: MIT
#pragma once
// `sweep --slurm-script FILE --shards N`: the sweep written as a Slurm array
// job of N shards and the merge of their folders as a job that starts once
// all have ended however they ended (--dependency=afterany) and names the
// shards that lack runs, so nobody hand-edits seeds or shard counts. Run with
// bash, the script submits both, its arguments going to both sbatch calls;
// run by Slurm, it makes one shard, and when its time limit nears (a signal
// asked for with #SBATCH --signal) it stops the runner after the runs' last
// whole rounds, their checkpoints kept, and requeues itself.

#include <cstdint>
#include <string>
#include <vector>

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
  // Without it: the runs under way keep their checkpoints when stopped (no
  // pictures or movies, which a run going on from one would lack).
  bool checkpointWhenStopped = false;
  std::vector<std::string> sbatchOptions;  // more #SBATCH lines: --account=..., --mem=...
  int graceSeconds = 120;                  // how long before the time limit a task stops
  int requeues = 10;                       // the most times a task requeues itself
};

std::string SlurmArrayScript(const SlurmScriptRequest& request);

// `word` quoted for the shell where it needs it.
std::string ShellWord(const std::string& word);

}  // namespace quillmere::cli
