#include "cli/merge_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <sys/resource.h>

#include <CLI/CLI.hpp>

#include "cli/choice_options.h"
#include "cli/cli_main.h"
#include "experiments/file_output.h"
#include "experiments/folder_lock.h"
#include "experiments/sorted_tables.h"
#include "experiments/sweep_folder.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

void Complain(std::ostream& err, const std::string& what) { err << "quillmere-cli: error: " << what << '\n'; }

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
std::optional<int> TakeOutput(const std::string& outDir, FolderLock& lock, std::ostream& err) {
  std::string complaint;
  const LockOutcome outcome = lock.LockForWriting(outDir, complaint);
  if (outcome != LockOutcome::kLocked) {
    Complain(err, complaint);
    return outcome == LockOutcome::kBusy ? kExitBusy : kExitIoError;
  }
  std::error_code ec;
  if (fs::exists(fs::path(outDir) / kPlanFileName, ec) || (HoldsSweep(outDir) && !HoldsStoppedMerge(outDir))) {
    Complain(err, "'" + outDir + "' already holds a sweep");
    return kExitUsage;
  }
  return std::nullopt;
}

// Before anything is written: every input a folder.
std::optional<int> CheckInputsExist(const std::vector<std::string>& inputs, std::ostream& err) {
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      Complain(err, "'" + input + "' " + (fs::exists(input, ec) ? "is not a folder" : "does not exist"));
      return kExitUsage;
    }
  }
  return std::nullopt;
}

// One input folder: its plan read and compared with the first folder's, then
// locked for reading and its tables checked against its plan.
std::optional<int> ReadInput(const std::string& input, PlanRecord& first, std::vector<FolderLock>& locks,
                             std::vector<FolderTables>& folders, std::ostream& err) {
  std::string complaint;
  PlanRecord record;
  std::string text;
  switch (ReadPlanFile(input, record, text, complaint)) {
    case PlanFile::kMissing: Complain(err, "'" + input + "' holds no " + kPlanFileName); return kExitUsage;
    case PlanFile::kBad: Complain(err, complaint); return kExitUsage;
    case PlanFile::kRead: break;
  }
  if (folders.empty()) {
    first = record;
  } else if (const std::string key = FirstDifference(first, record, false); !key.empty()) {
    Complain(err, "'" + input + "' holds runs of another sweep (its " + kPlanFileName + " has " +
                      PlanLine(record, key) + ", that of '" + folders.front().dir + "' " + PlanLine(first, key) + ")");
    return kExitUsage;
  }
  FolderLock& lock = locks.emplace_back();
  if (const LockOutcome outcome = lock.LockForReading(input, complaint); outcome != LockOutcome::kLocked) {
    Complain(err, complaint);
    return outcome == LockOutcome::kBusy ? kExitBusy : kExitIoError;
  }
  if (!ScanSweepFolder(input, input, record, folders.emplace_back(), complaint)) {
    Complain(err, complaint);
    return kExitUsage;
  }
  return std::nullopt;
}

// Writes the merged folder under temporary names (the plan's first, as the
// sign of a merge under way) and renames them, the plan last.
Sorted WriteMerged(const fs::path& dir, const PlanRecord& whole, const std::vector<FolderTables>& folders,
                   std::uint64_t& written, std::string& complaint) {
  const std::string plan = Merging(dir, kPlanFileName);
  const std::string runs = Merging(dir, kRunsFileName);
  const std::string rounds = Merging(dir, kRoundsFileName);
  if (!WriteWholeFile(plan, PlanText(whole), true, complaint)) return Sorted::kFailed;
  const Sorted sorted = WriteSortedTables(folders, runs, rounds, written, complaint);
  if (sorted != Sorted::kWritten) {
    for (const std::string& name : {runs, rounds, plan}) std::remove(name.c_str());
    return sorted;
  }
  if (RenameOver(rounds, (dir / kRoundsFileName).string(), complaint) &&
      RenameOver(runs, (dir / kRunsFileName).string(), complaint) &&
      RenameOver(plan, (dir / kPlanFileName).string(), complaint)) {
    return Sorted::kWritten;
  }
  return Sorted::kFailed;
}

}  // namespace

void AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand("merge", "Joins the output folders of a sweep's shards into one");
  merge->add_option("folders", options.inputs, "Output folders of the shards")
      ->required()
      ->type_name("DIR")
      ->check(NonEmptyNameValidator());
  merge->add_option("--out", options.outDir, "Folder for the merged sweep (must not hold a sweep)")
      ->required()
      ->type_name("DIR")
      ->check(NonEmptyNameValidator());
}

int ExecuteMerge(const MergeOptions& options, std::ostream& /*out*/, std::ostream& err) {
  if (const auto failed = CheckInputsExist(options.inputs, err)) return *failed;
  AllowAllOpenFiles();
  FolderLock outLock;
  if (const auto failed = TakeOutput(options.outDir, outLock, err)) return *failed;
  PlanRecord whole;
  std::vector<FolderLock> locks;
  locks.reserve(options.inputs.size());
  std::vector<FolderTables> folders;
  folders.reserve(options.inputs.size());
  for (const std::string& input : options.inputs) {
    if (const auto failed = ReadInput(input, whole, locks, folders, err)) return *failed;
  }
  whole.shard = Shard{};
  std::uint64_t written = 0;
  std::string complaint;
  if (const Sorted merged = WriteMerged(options.outDir, whole, folders, written, complaint);
      merged != Sorted::kWritten) {
    Complain(err, complaint);
    return merged == Sorted::kRefused ? kExitUsage : kExitIoError;
  }
  const std::uint64_t runCount = whole.Plan().RunCount();
  if (written < runCount) {
    err << "quillmere-cli: merge: " << runCount - written << " of " << runCount
        << " runs are missing; `sweep --resume --out " << options.outDir << "` with the sweep's settings adds them\n";
    return kExitIncomplete;
  }
  return kExitOk;
}

}  // namespace quillmere::cli
