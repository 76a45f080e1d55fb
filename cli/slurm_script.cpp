// SPDX-License-Identifier: MIT
#include "cli/slurm_script.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace quillmere::cli {
namespace {

// The plan's lines that are sweep options of the same name.
constexpr std::string_view kOptionKeys[] = {"rounds", "pmutation", "dimsize",    "initial-dist", "distance",
                                            "size",   "radius",    "replicates", "seed"};

// The plan as the options that make it, each shard's as every other's.
std::string PlanArguments(const SlurmScriptRequest& request) {
  // Works on the plan's own text, line by line: a key=value line whose key is in kOptionKeys
  // becomes an option, so size=50 turns into --size 50. Lines without an equals sign and other
  // keys are passed over; the remaining arguments are added below from the request's fields.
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
  // Inserted as it stands, unlike the paths above, so the caller must already have quoted it for
  // the shell.
  if (!request.movieArguments.empty()) arguments += ' ' + request.movieArguments;
  if (request.plan.regionSizes) arguments += " --region-sizes";
  if (request.plan.correlationDistance != 0) {
    arguments += " --correlation --correlation-distance " + std::to_string(request.plan.correlationDistance);
  }
  if (request.checkpointEvery > 0) arguments += " --checkpoint-every " + std::to_string(request.checkpointEvery);
  return arguments;
}

}  // namespace

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789,.:_/+-=@%") == std::string::npos;
  if (plain) return word;
  // Within single quotes the shell takes everything literally except a single quote, so each one
  // closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
  // word has to come out as '', or the argument would vanish from the command.
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string SlurmArrayScript(const SlurmScriptRequest& r) {
  const std::string n = std::to_string(r.shards);
  // Quoted once here and then followed by text such as /shard-$k; the shell joins the adjacent
  // pieces, so a folder named my runs gives 'my runs'/shard-1 as one word.
  const std::string out = ShellWord(r.outDir);
  std::ostringstream s;
  // The #SBATCH lines stand ahead of the first command because sbatch reads none after it.
  // SLURM_ARRAY_TASK_ID tells the script's two roles apart: without it the script submits itself
  // and the merge and exits, with it the script runs one shard. The parsable output may be
  // job;cluster, hence the cut at the semicolon, and printf %q quotes the merge command anew
  // because --wrap has it parsed by a shell a second time.
  s << "#!/bin/bash\n"
    << "#SBATCH --job-name=quillmere-sweep\n"
    << "#SBATCH --array=1-" << n << '\n'
    << "#SBATCH --cpus-per-task=" << r.threadsPerTask << '\n'
    << "#SBATCH --time=" << r.timeLimit << '\n'
    << "#SBATCH --output=slurm-%A_%a.out\n"
    << "# A quillmere-cli sweep as " << n << " shards. Run it with bash from the folder it was\n"
    << "# written in: it submits itself as an array job, then the merge of the shards' folders\n"
    << "# into " << r.outDir << "/all as a job that starts once every shard has succeeded.\n"
    << "# A requeued task resumes its own folder. QUILLMERE_CLI names the runner\n"
    << "# (default: quillmere-cli on the PATH).\n"
    << "set -euo pipefail\n"
    << "cli=${QUILLMERE_CLI:-quillmere-cli}\n"
    << "if [ -z \"${SLURM_ARRAY_TASK_ID:-}\" ]; then\n"
    << "  array=$(sbatch --parsable \"$0\")\n"
    << "  array=${array%%;*}\n"
    << "  shards=()\n"
    << "  for k in $(seq 1 " << n << "); do shards+=(" << out << "/shard-$k); done\n"
    << "  merge=$(sbatch --parsable --dependency=\"afterok:$array\" --job-name=quillmere-merge "
       "--output=slurm-%j.out \\\n"
    << "    --wrap=\"$(printf '%q ' \"$cli\" merge \"${shards[@]}\" --out " << out << "/all)\")\n"
    << "  echo \"submitted the shards as job $array and their merge as job ${merge%%;*}\"\n"
    << "  exit 0\n"
    << "fi\n"
    << "exec \"$cli\" sweep" << PlanArguments(r) << " \\\n"
    << "  --threads \"${SLURM_CPUS_PER_TASK:-1}\" --progress always --resume \\\n"
    << "  --shard \"$SLURM_ARRAY_TASK_ID/" << n << "\" --out " << out << "/shard-\"$SLURM_ARRAY_TASK_ID\"\n";
  return s.str();
}

}  // namespace quillmere::cli
