// SPDX-License-Identifier: MIT
#include "cli/slurm_script.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace quillmere::cli {
namespace {

// In a shard's folder from its task's requeue to that task's end for good
// (finished, or given up), which removes it.
constexpr const char* kRequeuedMark = ".requeued";

// The merge job's options besides the script's arguments; it waits for every
// task of the array to end, however it ends.
constexpr const char* kMergeJob =
    "--dependency=afterany:$QUILLMERE_ARRAY --job-name=quillmere-merge --output=slurm-%j.out";

// The plan's lines that are sweep options of the same name.
constexpr std::string_view kOptionKeys[] = {"rounds", "pmutation", "dimsize",    "initial-dist", "distance",
                                            "size",   "radius",    "replicates", "seed"};

// The plan as the options that make it, each shard's as every other's.
std::string PlanArguments(const SlurmScriptRequest& request) {
  std::istringstream lines(PlanText(request.plan));
  std::string arguments;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const auto& columns = request.pointColumns;
    if (std::find(columns.begin(), columns.end(), key) != columns.end()) continue;  // the points file's
    for (const std::string_view option : kOptionKeys) {
      if (key == option) arguments += " --" + key + ' ' + ShellWord(line.substr(equals + 1));
    }
  }
  if (!request.pointsPath.empty()) arguments += " --points " + ShellWord(request.pointsPath);
  if (!request.worldPath.empty()) arguments += " --world " + ShellWord(request.worldPath);
  if (request.plan.images.value_or(false)) arguments += " --images";
  if (!request.movieArguments.empty()) arguments += ' ' + request.movieArguments;
  if (request.plan.regionSizes) arguments += " --region-sizes";
  if (request.plan.correlationDistance != 0) {
    arguments += " --correlation --correlation-distance " + std::to_string(request.plan.correlationDistance);
  }
  if (request.plan.tables == experiments::TableChoice::kRuns) arguments += " --tables runs";
  if (request.plan.compress) arguments += " --compress";
  if (request.checkpointEvery > 0) arguments += " --checkpoint-every " + std::to_string(request.checkpointEvery);
  return arguments;
}

// The merge job's step (sh, as sbatch --wrap runs it, with the variables
// the submission exports). Slurm takes a requeued task's end for an ending,
// so a merge started while a task is requeued (its folder marked so, see
// kRequeuedMark) submits itself again to wait for it, as many times at most as
// the tasks can be requeued (a mark left by a task killed outright must not
// hold it for ever); else it merges the folders of the shards that have begun.
std::string MergeStep(const SlurmScriptRequest& r) {
  const std::string out = ShellWord(r.outDir);
  const std::uint64_t waits = std::min<std::uint64_t>(r.shards * (static_cast<std::uint64_t>(r.requeues) + 1), 1000);
  std::ostringstream s;
  s << "if ls " << out << "/shard-*/" << kRequeuedMark << " >/dev/null 2>&1 && [ \"${QUILLMERE_MERGE_WAITS:-0}\" -lt "
    << waits << " ]; then\n"
    << "  export QUILLMERE_MERGE_WAITS=$((${QUILLMERE_MERGE_WAITS:-0} + 1))\n"
    << "  again=$(eval \"sbatch --parsable $QUILLMERE_SBATCH " << kMergeJob
    << " --wrap='eval \\\"\\$QUILLMERE_MERGE_STEP\\\"'\") || exit 1\n"
    << "  echo \"shards of job $QUILLMERE_ARRAY were requeued: the merge waits for them as job ${again%%;*}\"\n"
    << "  exit 0\n"
    << "fi\n"
    << "set --\n"
    << "for k in $(seq 1 " << r.shards << "); do\n"
    << "  if [ -f " << out << "/shard-$k/sweep.txt ]; then set -- \"$@\" " << out << "/shard-$k; fi\n"
    << "done\n"
    << "if [ $# -eq 0 ]; then echo \"quillmere-cli: no shard of " << r.outDir << " has begun\" >&2; exit 3; fi\n"
    << "exec \"$QUILLMERE_CLI\" merge \"$@\" --out " << out << "/all\n";
  return s.str();
}

}  // namespace

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789,.:_/+-=@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string SlurmArrayScript(const SlurmScriptRequest& r) {
  const std::string n = std::to_string(r.shards);
  const std::string out = ShellWord(r.outDir);
  const std::string requeues = std::to_string(r.requeues);
  std::ostringstream s;
  s << "#!/bin/bash\n"
    << "#SBATCH --job-name=quillmere-sweep\n"
    << "#SBATCH --array=1-" << n << '\n'
    << "#SBATCH --cpus-per-task=" << r.threadsPerTask << '\n'
    << "#SBATCH --time=" << r.timeLimit << '\n'
    << "#SBATCH --output=slurm-%A_%a.out\n"
    << "#SBATCH --open-mode=append\n"
    << "#SBATCH --signal=B:USR1@" << r.graceSeconds << '\n'
    << "#SBATCH --requeue\n";
  for (const std::string& option : r.sbatchOptions) s << "#SBATCH " << option << '\n';
  s << "# A quillmere-cli sweep as " << n << " shards. Run it with bash from the folder it was\n"
    << "# written in: it submits itself as an array job, then the merge of the shards' folders\n"
    << "# into " << r.outDir << "/all as a job that starts once every shard has ended, however it\n"
    << "# ended, and says which shards lack runs. Its arguments go to both sbatch calls\n"
    << "# (bash "
    << "SCRIPT --account=ACCOUNT --mem=4G). A task whose time limit nears (" << r.graceSeconds << " s before)\n"
    << "# stops after the runs' last whole rounds, keeps their checkpoints and requeues\n"
    << "# itself, at most " << requeues << " times; a requeued task resumes its own folder.\n"
    << "# QUILLMERE_CLI names the runner (default: quillmere-cli on the PATH).\n"
    << "set -euo pipefail\n"
    << "cli=${QUILLMERE_CLI:-quillmere-cli}\n"
    << "if [ -z \"${SLURM_ARRAY_TASK_ID:-}\" ]; then\n"
    << "  array=$(sbatch --parsable \"$@\" \"$0\")\n"
    << "  # The merge's step, and what it needs, go with it in its environment.\n"
    << "  export QUILLMERE_ARRAY=${array%%;*} QUILLMERE_CLI=$cli QUILLMERE_SBATCH=\n"
    << "  [ $# -eq 0 ] || QUILLMERE_SBATCH=$(printf '%q ' \"$@\")\n"
    << "  export QUILLMERE_MERGE_STEP=" << ShellWord(MergeStep(r)) << '\n'
    << "  merge=$(eval \"sbatch --parsable $QUILLMERE_SBATCH " << kMergeJob
    << " --wrap='eval \\\"\\$QUILLMERE_MERGE_STEP\\\"'\")\n"
    << "  echo \"submitted the shards as job $QUILLMERE_ARRAY and their merge as job ${merge%%;*}\"\n"
    << "  exit 0\n"
    << "fi\n"
    << "out=" << out << "/shard-\"$SLURM_ARRAY_TASK_ID\"\n";
  if (r.checkpointWhenStopped) {
    s << "# Its runs under way keep their state when stopped (see --checkpoint-every).\n"
      << "mkdir -p \"$out/checkpoints\"\n";
  }
  s << "runner=\n"
    << "stopping=\n"
    << "trap 'stopping=yes; [ -z \"$runner\" ] || kill -TERM \"$runner\" 2>/dev/null || true' USR1\n"
    << "\"$cli\" sweep" << PlanArguments(r) << " \\\n"
    << "  --threads \"${SLURM_CPUS_PER_TASK:-1}\" --progress always --resume \\\n"
    << "  --shard \"$SLURM_ARRAY_TASK_ID/" << n << "\" --out \"$out\" &\n"
    << "runner=$!\n"
    << "status=0\n"
    << "wait \"$runner\" || status=$?\n"
    << "if [ -n \"$stopping\" ]; then\n"
    << "  # The signal ended the wait; the runner ends after its last whole round.\n"
    << "  status=0\n"
    << "  wait \"$runner\" || status=$?\n"
    << "  if [ \"$status\" -eq 143 ] && [ \"${SLURM_RESTART_COUNT:-0}\" -lt " << requeues << " ]; then\n"
    << "    echo \"the time limit nears: the shard's runs so far are kept; requeued\" >&2\n"
    << "    touch \"$out/" << kRequeuedMark << "\"\n"
    << "    scontrol requeue \"${SLURM_ARRAY_JOB_ID}_${SLURM_ARRAY_TASK_ID}\"\n"
    << "    exit 0\n"
    << "  fi\n"
    << "  [ \"$status\" -ne 143 ] || echo \"the shard stopped at its time limit " << requeues
    << " times; it is left to a resume\" >&2\n"
    << "fi\n"
    << "rm -f \"$out/" << kRequeuedMark << "\"\n"
    << "exit \"$status\"\n";
  return s.str();
}

}  // namespace quillmere::cli
