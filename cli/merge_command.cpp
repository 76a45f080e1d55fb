// SPDX-License-Identifier: MIT
#include "cli/merge_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <sys/resource.h>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/exit_codes.h"
#include "experiments/files/file_output.h"
#include "experiments/sweep/folder_lock.h"
#include "experiments/sweep/sweep_folder.h"
#include "experiments/tables/sorted_tables.h"
#include "gzip/gzip_member.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

// All input folders are read at once, each with its lock and its two tables
// open: allow as many open files as the system lets this process have.
void AllowAllOpenFiles() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

std::string Merging(const fs::path& dir, const std::string& name) {
  return (dir / (std::string(name) + kMergingSuffix)).string();
}

// The folder merged into: locked, and free of any sweep but a stopped merge's leftovers.
Status TakeOutput(const std::string& outDir, FolderLock& lock) {
  std::string complaint;
  const LockOutcome outcome = lock.LockForWriting(outDir, complaint);
  if (outcome != LockOutcome::kLocked) {
    return Failure{outcome == LockOutcome::kBusy ? FailureKind::kBusy : FailureKind::kWrite, complaint};
  }
  std::error_code ec;
  if (fs::exists(fs::path(outDir) / kPlanFileName, ec) || (HoldsSweep(outDir) && !HoldsStoppedMerge(outDir))) {
    return UsageFailure("'" + outDir + "' already holds a sweep");
  }
  return {};
}

// The folder this merge made, holding only its lock file, once it is refused.
void RemoveMadeFolder(const fs::path& dir) {
  std::error_code ec;
  fs::remove(dir / kLockFileName, ec);
  fs::remove(dir, ec);  // only when empty
}

// Before anything is written: every input a folder, and none the folder merged into.
Status CheckInputs(const std::vector<std::string>& inputs, const std::string& outDir) {
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      return UsageFailure("'" + input + "' " + (fs::exists(input, ec) ? "is not a folder" : "does not exist"));
    }
    if (fs::equivalent(input, outDir, ec)) {
      return UsageFailure("--out: '" + outDir + "' is the folder '" + input +
                          "' merged from; merge into a folder of its own");
    }
  }
  return {};
}

// One input folder: its plan read and compared with the first folder's, then
// locked for reading and its tables checked against its plan; its shard kept.
Status ReadInput(const std::string& input, PlanRecord& first, std::vector<FolderLock>& locks,
                 std::vector<FolderTables>& folders, std::vector<Shard>& shards) {
  std::string complaint;
  PlanRecord record;
  std::string text;
  switch (ReadPlanFile(input, record, text, complaint)) {
    case PlanFile::kMissing: return UsageFailure("'" + input + "' holds no " + kPlanFileName);
    case PlanFile::kBad: return UsageFailure(complaint);
    case PlanFile::kRead: break;
  }
  // Compressed and plain folders of one sweep merge, into the first one's form.
  PlanRecord comparable = record;
  comparable.compress = folders.empty() ? record.compress : first.compress;
  if (std::string why; record.compress && !gzip::Available(why)) {
    return UsageFailure("'" + input + "' has compressed tables: " + why);
  }
  if (folders.empty()) {
    first = record;
  } else if (const std::string key = FirstDifference(first, comparable, false); !key.empty()) {
    return UsageFailure("'" + input + "' holds runs of another sweep (its " + kPlanFileName + " has " +
                        PlanLine(record, key) + ", that of '" + folders.front().dir + "' " + PlanLine(first, key) +
                        ")");
  }
  FolderLock& lock = locks.emplace_back();
  if (const LockOutcome outcome = lock.LockForReading(input, complaint); outcome != LockOutcome::kLocked) {
    return Failure{outcome == LockOutcome::kBusy ? FailureKind::kBusy : FailureKind::kWrite, complaint};
  }
  if (!ScanSweepFolder(input, input, record, folders.emplace_back(), complaint)) {
    return UsageFailure(complaint);
  }
  shards.push_back(record.shard);
  return {};
}

// " (of shards 2 and 4 of 4)": the shards of N that lack runs, where every
// folder is a shard of the same N (given, but not whole, or not given at all).
std::string LackingShards(const std::vector<Shard>& shards, const std::vector<std::uint64_t>& writtenFrom,
                          std::uint64_t runCount) {
  const std::uint64_t n = shards.front().n;
  if (n < 2 || n > 1000 ||
      std::any_of(shards.begin(), shards.end(), [n](const Shard& shard) { return shard.n != n; })) {
    return {};
  }
  std::vector<bool> whole(n, false);
  for (std::size_t f = 0; f < shards.size(); ++f) {
    if (writtenFrom[f] == shards[f].RunsOf(runCount)) whole[shards[f].k - 1] = true;
  }
  std::vector<std::string> lacking;
  for (std::uint64_t k = 1; k <= n; ++k) {
    if (!whole[k - 1] && Shard{k, n}.RunsOf(runCount) > 0) lacking.push_back(std::to_string(k));
  }
  if (lacking.empty()) return {};
  std::string list = lacking.front();
  for (std::size_t i = 1; i < lacking.size(); ++i) list += (i + 1 == lacking.size() ? " and " : ", ") + lacking[i];
  return " (of shard" + std::string(lacking.size() > 1 ? "s " : " ") + list + " of " + std::to_string(n) + ")";
}

// Writes the merged folder under temporary names (the plan's first, as the
// sign of a merge under way) and renames them, the plan last.
Sorted WriteMerged(const fs::path& dir, const PlanRecord& whole, const std::vector<FolderTables>& folders,
                   std::uint64_t& written, std::vector<std::uint64_t>& writtenFrom, std::string& complaint) {
  const std::string plan = Merging(dir, kPlanFileName);
  const auto merging = [&](TableKind kind) { return Merging(dir, TableFileName(kind, whole)); };
  TablePaths paths{merging(TableKind::kRuns), merging(TableKind::kRounds), {}};
  for (const TableKind kind : MeasureTablesOf(whole)) paths.measures.push_back(merging(kind));
  // The tables in writing order, then the plan.
  std::vector<std::pair<std::string, std::string>> renames;
  for (const TableKind kind : TablesInWritingOrder(whole)) {
    renames.emplace_back(merging(kind), (dir / TableFileName(kind, whole)).string());
  }
  renames.emplace_back(plan, (dir / kPlanFileName).string());
  if (!WriteWholeFile(plan, PlanText(whole), true, complaint)) return Sorted::kFailed;
  const Sorted sorted = WriteSortedTables(folders, paths, written, complaint, whole.compress, &writtenFrom);
  if (sorted != Sorted::kWritten) {
    for (const auto& [from, to] : renames) std::remove(from.c_str());
    return sorted;
  }
  for (const auto& [from, to] : renames) {
    if (!RenameOver(from, to, complaint)) return Sorted::kFailed;
  }
  return Sorted::kWritten;
}

// The merge after its options were read; a failure says why it stopped.
Status Merge(const MergeOptions& options) {
  if (Status checked = CheckInputs(options.inputs, options.outDir); !checked.Ok()) return checked;
  AllowAllOpenFiles();
  PlanRecord whole;
  std::vector<FolderLock> locks;
  locks.reserve(options.inputs.size());
  std::vector<FolderTables> folders;
  folders.reserve(options.inputs.size());
  std::vector<Shard> shards;
  for (const std::string& input : options.inputs) {
    if (Status read = ReadInput(input, whole, locks, folders, shards); !read.Ok()) return read;
  }
  // Only once the inputs are known to be shards of one sweep, so that a
  // refused merge makes no folder.
  std::error_code ec;
  const bool made = !fs::exists(options.outDir, ec);
  FolderLock outLock;
  if (Status taken = TakeOutput(options.outDir, outLock); !taken.Ok()) return taken;
  whole.shard = Shard{};
  std::uint64_t written = 0;
  std::vector<std::uint64_t> writtenFrom;
  std::string complaint;
  if (const Sorted merged = WriteMerged(options.outDir, whole, folders, written, writtenFrom, complaint);
      merged != Sorted::kWritten) {
    if (made && merged == Sorted::kRefused) RemoveMadeFolder(options.outDir);
    return merged == Sorted::kRefused ? UsageFailure(complaint) : WriteFailure(complaint);
  }
  const std::uint64_t runCount = whole.Plan().RunCount();
  if (written < runCount) {
    return Failure{FailureKind::kIncomplete,
                   "merge: " + std::to_string(runCount - written) + " of " + std::to_string(runCount) +
                       " runs are missing" + LackingShards(shards, writtenFrom, runCount) + "; `sweep --resume --out " +
                       options.outDir + "` with the sweep's settings adds them"};
  }
  return {};
}

}  // namespace

void AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand("merge", "Joins the output folders of a sweep's shards into one");
  merge->add_option("folders", options.inputs, "Output folders of the shards")
      ->required()
      ->type_name("DIR")
      ->check(NonEmptyNameValidator())
      ->check(NoStandardStreamValidator("a merge reads folders; give their names"));
  merge->add_option("--out", options.outDir, "Folder for the merged sweep (must not hold a sweep)")
      ->required()
      ->type_name("DIR")
      ->check(NonEmptyNameValidator())
      ->check(NoStandardStreamValidator("a merge writes a folder; give its name"));
}

int ExecuteMerge(const MergeOptions& options, std::ostream& /*out*/, std::ostream& err) {
  if (const Status merged = Merge(options); !merged.Ok()) return Report(err, merged.Why());
  return kExitOk;
}

}  // namespace quillmere::cli
