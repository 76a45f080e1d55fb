// SPDX-License-Identifier: MIT
#include "cli/merge_command.h"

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

std::string Merging(const fs::path& dir, const char* name) {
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
// locked for reading and its tables checked against its plan.
Status ReadInput(const std::string& input, PlanRecord& first, std::vector<FolderLock>& locks,
                 std::vector<FolderTables>& folders) {
  std::string complaint;
  PlanRecord record;
  std::string text;
  switch (ReadPlanFile(input, record, text, complaint)) {
    case PlanFile::kMissing: return UsageFailure("'" + input + "' holds no " + kPlanFileName);
    case PlanFile::kBad: return UsageFailure(complaint);
    case PlanFile::kRead: break;
  }
  if (folders.empty()) {
    first = record;
  } else if (const std::string key = FirstDifference(first, record, false); !key.empty()) {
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
  return {};
}

// Writes the merged folder under temporary names (the plan's first, as the
// sign of a merge under way) and renames them, the plan last.
Sorted WriteMerged(const fs::path& dir, const PlanRecord& whole, const std::vector<FolderTables>& folders,
                   std::uint64_t& written, std::string& complaint) {
  const std::string plan = Merging(dir, kPlanFileName);
  TablePaths merging{Merging(dir, kRunsFileName), Merging(dir, kRoundsFileName), {}};
  for (const TableKind kind : MeasureTablesOf(whole)) merging.measures.push_back(Merging(dir, FileNameOf(kind)));
  // The tables in writing order, then the plan.
  std::vector<std::pair<std::string, std::string>> renames;
  for (const TableKind kind : TablesInWritingOrder(whole)) {
    renames.emplace_back(Merging(dir, FileNameOf(kind)), (dir / FileNameOf(kind)).string());
  }
  renames.emplace_back(plan, (dir / kPlanFileName).string());
  if (!WriteWholeFile(plan, PlanText(whole), true, complaint)) return Sorted::kFailed;
  const Sorted sorted = WriteSortedTables(folders, merging, written, complaint);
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
  for (const std::string& input : options.inputs) {
    if (Status read = ReadInput(input, whole, locks, folders); !read.Ok()) return read;
  }
  // Only once the inputs are known to be shards of one sweep, so that a
  // refused merge makes no folder.
  std::error_code ec;
  const bool made = !fs::exists(options.outDir, ec);
  FolderLock outLock;
  if (Status taken = TakeOutput(options.outDir, outLock); !taken.Ok()) return taken;
  whole.shard = Shard{};
  std::uint64_t written = 0;
  std::string complaint;
  if (const Sorted merged = WriteMerged(options.outDir, whole, folders, written, complaint);
      merged != Sorted::kWritten) {
    if (made && merged == Sorted::kRefused) RemoveMadeFolder(options.outDir);
    return merged == Sorted::kRefused ? UsageFailure(complaint) : WriteFailure(complaint);
  }
  const std::uint64_t runCount = whole.Plan().RunCount();
  if (written < runCount) {
    return Failure{FailureKind::kIncomplete, "merge: " + std::to_string(runCount - written) + " of " +
                                                 std::to_string(runCount) +
                                                 " runs are missing; `sweep --resume --out " + options.outDir +
                                                 "` with the sweep's settings adds them"};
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
