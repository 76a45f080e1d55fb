#include "cli/sweep_setup.h"

#include "cli/cli_main.h"
#include "experiments/sorted_tables.h"
#include "experiments/sweep_folder.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

void Complain(std::ostream& err, const std::string& what) { err << "quillmere-cli: error: " << what << '\n'; }

PlanRecord CommandRecord(const SweepOptions& options, const StartingWorlds& worlds) {
  PlanRecord record;
  record.lists = options.lists;
  record.replicates = options.replicates;
  record.worldDigest = worlds.Digest();
  record.worldFile = options.worldPath;
  record.shard = options.shard.empty() ? Shard{} : ParseShard(options.shard);
  record.images = options.images;
  return record;
}

std::optional<int> Locked(const SweepOptions& options, SweepSetup& setup, std::ostream& err) {
  std::string complaint;
  switch (setup.lock.LockForWriting(options.outDir, complaint)) {
    case LockOutcome::kLocked: return std::nullopt;
    case LockOutcome::kBusy: Complain(err, complaint); return kExitBusy;
    case LockOutcome::kFailed: break;
  }
  Complain(err, complaint);
  return kExitIoError;
}

std::optional<int> StartNew(const SweepOptions& options, SweepSetup& setup, std::ostream& err) {
  setup.record = CommandRecord(options, setup.worlds);
  if (options.seed) {
    setup.record.seed = *options.seed;
  } else {
    setup.record.seed = TimeOfDayClock().Read();
    err << "seed: " << setup.record.seed << '\n';
  }
  std::string complaint;
  if (StartSweepFolder(options.outDir, setup.record, complaint) &&
      ScanSweepFolder(options.outDir, options.outDir, setup.record, setup.tables, complaint)) {
    return std::nullopt;
  }
  Complain(err, complaint);
  return kExitIoError;
}

// Without settings on the command line: the folder's plan, its population read anew.
std::optional<int> Adopt(const SweepOptions& options, const PlanRecord& folder, SweepSetup& setup, std::ostream& err) {
  setup.record = folder;
  if (!folder.worldDigest) return std::nullopt;
  if (!setup.worlds.Load(folder.worldFile, folder.lists.dimSizeItems, err)) return kExitUsage;
  if (setup.worlds.Digest() == folder.worldDigest) return std::nullopt;
  Complain(err, "'" + folder.worldFile + "', the world file of the sweep in '" + options.outDir +
                    "', holds another population now");
  return kExitUsage;
}

std::optional<int> Match(const SweepOptions& options, const PlanRecord& folder, SweepSetup& setup, std::ostream& err) {
  setup.record = CommandRecord(options, setup.worlds);
  setup.record.seed = options.seed.value_or(folder.seed);
  if (const std::string key = FirstDifference(folder, setup.record, true); !key.empty()) {
    Complain(err, "the settings differ from those of the sweep in '" + options.outDir + "': its " + kPlanFileName +
                      " has " + PlanLine(folder, key) + ", the command " + PlanLine(setup.record, key));
    return kExitUsage;
  }
  setup.record.images = folder.images;  // an older folder's plan stays without images=
  return std::nullopt;
}

// The plan of the folder, checked against the command or adopted.
std::optional<int> ResumePlan(const SweepOptions& options, SweepSetup& setup, std::ostream& err) {
  const fs::path dir(options.outDir);
  if (HoldsStoppedMerge(dir)) {
    Complain(err, "a merge into '" + options.outDir + "' was stopped before its end; run that merge again");
    return kExitUsage;
  }
  PlanRecord folder;
  std::string text;
  std::string complaint;
  switch (ReadPlanFile(dir, folder, text, complaint)) {
    case PlanFile::kMissing:
      Complain(err, "'" + options.outDir + "' holds tables but no " + kPlanFileName +
                        ", so nothing tells which sweep their rows belong to");
      return kExitUsage;
    case PlanFile::kBad: Complain(err, complaint); return kExitUsage;
    case PlanFile::kRead: break;
  }
  const auto failed = options.planGiven ? Match(options, folder, setup, err) : Adopt(options, folder, setup, err);
  if (failed) return failed;
  // The world file may have been given under another name: record the latest.
  if (PlanText(setup.record) != text && !WritePlanFile(dir, setup.record, complaint)) {
    Complain(err, complaint);
    return kExitIoError;
  }
  return std::nullopt;
}

// Cuts the tables to their finished runs: in place, or (rows to drop between
// kept ones, which only damage leaves) by writing them anew.
std::optional<int> TidyTables(const SweepOptions& options, SweepSetup& setup, std::ostream& err) {
  std::string complaint;
  if (!ScanSweepFolder(options.outDir, options.outDir, setup.record, setup.tables, complaint) ||
      !FindKeptRuns(setup.tables, setup.kept, complaint)) {
    Complain(err, complaint);
    return kExitUsage;
  }
  if (!setup.kept.inPlace) {
    if (const Sorted sorted = SortFolderTables(setup.tables, complaint); sorted != Sorted::kWritten) {
      Complain(err, complaint);
      return sorted == Sorted::kRefused ? kExitUsage : kExitIoError;
    }
    return TidyTables(options, setup, err);
  }
  if (!CutToKeptRuns(setup.tables, setup.kept, complaint) ||
      !ScanSweepFolder(options.outDir, options.outDir, setup.record, setup.tables, complaint)) {
    Complain(err, complaint);
    return kExitIoError;
  }
  return std::nullopt;
}

// A --world file gives the side, unless --size does, which must then match it;
// every radius must fit every side.
std::optional<int> LoadWorldAndSides(SweepOptions& options, SweepSetup& setup, std::ostream& err) {
  if (!options.worldPath.empty()) {
    if (options.sizeGiven && options.lists.sides.size() != 1) {
      Complain(err, "--size: a sweep from --world has the one side of its population");
      return kExitUsage;
    }
    const int side = options.sizeGiven ? options.lists.sides.front() : 0;
    if (!setup.worlds.Load(options.worldPath, options.lists.dimSizeItems, err, side)) return kExitUsage;
    options.lists.sides = {setup.worlds.Side()};
  }
  if (const std::string complaint = CheckRadiiFitSides(options.lists.radii, options.lists.sides); !complaint.empty()) {
    Complain(err, complaint);
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> SetUpSweep(const SweepOptions& given, SweepSetup& setup, std::ostream& err) {
  SweepOptions options = given;
  if (const auto failed = LoadWorldAndSides(options, setup, err)) return failed;
  const std::uint64_t runCount = SweepPlan(options.lists, options.replicates, 0).RunCount();
  if (runCount > kMaxRuns) {
    Complain(err, "the sweep has " + (runCount == UINT64_MAX ? "2^64 or more" : std::to_string(runCount)) +
                      " runs, more than 2^40");
    return kExitUsage;
  }
  if (const auto failed = Locked(options, setup, err)) return failed;
  if (!HoldsSweep(options.outDir)) return StartNew(options, setup, err);
  if (!options.resume) {
    Complain(err, "'" + options.outDir + "' already holds a sweep; add --resume to continue it");
    return kExitUsage;
  }
  if (const auto failed = ResumePlan(options, setup, err)) return failed;
  return TidyTables(options, setup, err);
}

}  // namespace quillmere::cli
