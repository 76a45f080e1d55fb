#include "cli/sweep_setup.h"

#include <string>
#include <vector>

#include "experiments/sorted_tables.h"
#include "experiments/sweep_folder.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

PlanRecord CommandRecord(const SweepOptions& options, const StartingWorlds& worlds) {
  PlanRecord record;
  record.lists = options.lists;
  record.replicates = options.replicates;
  record.worldDigest = worlds.Digest();
  // Absolute, so that a resume from another folder finds it.
  std::error_code ec;
  const fs::path world = options.worldPath.empty() ? fs::path() : fs::absolute(options.worldPath, ec);
  record.worldFile = ec ? options.worldPath : world.lexically_normal().string();
  record.shard = options.shard.empty() ? Shard{} : ParseShard(options.shard);
  record.images = options.images;
  if (options.movies) record.movies = MoviePlan{options.movieFormat, options.movie.fps, options.movie.every};
  return record;
}

// The plan option that sets the part `key` of a plan.
bool SetsPart(const std::string& option, const std::string& key) {
  if (key == "movies") return option == "--movies" || option == "--fps" || option.starts_with("--movie-");
  return option == "--" + key;
}

// The part to name when the command's plan differs from the folder's: the
// first set by an option given, since a part left to its default is most
// likely not what the user meant to change.
std::string PartToName(const std::vector<std::string>& keys, const std::vector<std::string>& given) {
  for (const std::string& key : keys) {
    for (const std::string& option : given) {
      if (SetsPart(option, key)) return key;
    }
  }
  return keys.front();
}

Status Locked(const SweepOptions& options, SweepSetup& setup) {
  std::string complaint;
  switch (setup.lock.LockForWriting(options.outDir, complaint)) {
    case LockOutcome::kLocked: return {};
    case LockOutcome::kBusy: return Failure{FailureKind::kBusy, complaint};
    case LockOutcome::kFailed: break;
  }
  return WriteFailure(complaint);
}

Status StartNew(const SweepOptions& options, SweepSetup& setup, std::ostream& err) {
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
    return {};
  }
  return WriteFailure(complaint);
}

// Without settings on the command line: the folder's plan, its population read anew.
Status Adopt(const SweepOptions& options, const PlanRecord& folder, SweepSetup& setup) {
  setup.record = folder;
  if (!folder.worldDigest) return {};
  if (Status loaded = setup.worlds.Load(folder.worldFile, folder.lists.dimSizeItems); !loaded.Ok()) return loaded;
  if (setup.worlds.Digest() == folder.worldDigest) return {};
  return UsageFailure("'" + folder.worldFile + "', the world file of the sweep in '" + options.outDir +
                      "', holds another population now");
}

Status Match(const SweepOptions& options, const PlanRecord& folder, SweepSetup& setup) {
  setup.record = CommandRecord(options, setup.worlds);
  setup.record.seed = options.seed.value_or(folder.seed);
  if (const std::vector<std::string> keys = Differences(folder, setup.record, true); !keys.empty()) {
    const std::string key = PartToName(keys, options.planOptionsGiven);
    return UsageFailure("the settings differ from those of the sweep in '" + options.outDir + "': its " +
                        kPlanFileName + " has " + PlanLine(folder, key) + ", the command " +
                        PlanLine(setup.record, key));
  }
  setup.record.images = folder.images;  // an older folder's plan stays without images=
  return {};
}

// The plan of the folder (into `folder`), checked against the command or adopted.
Status ResumePlan(const SweepOptions& options, SweepSetup& setup, PlanRecord& folder) {
  const fs::path dir(options.outDir);
  if (HoldsStoppedMerge(dir)) {
    return UsageFailure("a merge into '" + options.outDir + "' was stopped before its end; run that merge again");
  }
  std::string text;
  std::string complaint;
  switch (ReadPlanFile(dir, folder, text, complaint)) {
    case PlanFile::kMissing:
      return UsageFailure("'" + options.outDir + "' holds tables but no " + kPlanFileName +
                          ", so nothing tells which sweep their rows belong to");
    case PlanFile::kBad: return UsageFailure(complaint);
    case PlanFile::kRead: break;
  }
  return options.planOptionsGiven.empty() ? Adopt(options, folder, setup) : Match(options, folder, setup);
}

// The world file may have been given under another name: the plan records
// the latest, once the resume has been accepted.
Status RecordPlan(const SweepOptions& options, const PlanRecord& folder, const PlanRecord& record) {
  std::string complaint;
  if (PlanText(record) != PlanText(folder) && !WritePlanFile(options.outDir, record, complaint)) {
    return WriteFailure(complaint);
  }
  return {};
}

// A bare --resume takes everything from the folder, so it needs one that holds a sweep.
Status NothingToResume(const SweepOptions& options) {
  return UsageFailure("'" + options.outDir + "' holds no sweep to resume; give the sweep's settings to start it");
}

// Cuts the tables to their finished runs: in place, or (rows to drop between
// kept ones, which only damage leaves) by writing them anew.
Status TidyTables(const SweepOptions& options, SweepSetup& setup) {
  std::string complaint;
  if (!ScanSweepFolder(options.outDir, options.outDir, setup.record, setup.tables, complaint) ||
      !FindKeptRuns(setup.tables, setup.kept, complaint)) {
    return UsageFailure(complaint);
  }
  if (!setup.kept.inPlace) {
    if (const Sorted sorted = SortFolderTables(setup.tables, complaint); sorted != Sorted::kWritten) {
      return sorted == Sorted::kRefused ? UsageFailure(complaint) : WriteFailure(complaint);
    }
    return TidyTables(options, setup);
  }
  if (!CutToKeptRuns(setup.tables, setup.kept, complaint) ||
      !ScanSweepFolder(options.outDir, options.outDir, setup.record, setup.tables, complaint)) {
    return WriteFailure(complaint);
  }
  return {};
}

// A --world file gives the side, unless --size does, which must then match it;
// every radius must fit every side.
Status LoadWorldAndSides(SweepOptions& options, SweepSetup& setup) {
  if (!options.worldPath.empty()) {
    if (options.sizeGiven && options.lists.sides.size() != 1) {
      return UsageFailure("--size: a sweep from --world has the one side of its population");
    }
    const int side = options.sizeGiven ? options.lists.sides.front() : 0;
    if (Status loaded = setup.worlds.Load(options.worldPath, options.lists.dimSizeItems, side); !loaded.Ok()) {
      return loaded;
    }
    options.lists.sides = {setup.worlds.Side()};
  }
  if (const std::string complaint = CheckRadiiFitSides(options.lists.radii, options.lists.sides); !complaint.empty()) {
    return UsageFailure(complaint);
  }
  return {};
}

}  // namespace

Status SetUpSweep(const SweepOptions& given, SweepSetup& setup, std::ostream& err) {
  SweepOptions options = given;
  if (Status status = LoadWorldAndSides(options, setup); !status.Ok()) return status;
  const std::uint64_t runCount = SweepPlan(options.lists, options.replicates, 0).RunCount();
  if (runCount > kMaxRuns) {
    return UsageFailure("the sweep has " + (runCount == UINT64_MAX ? "2^64 or more" : std::to_string(runCount)) +
                        " runs, more than 2^40");
  }
  const bool bareResume = options.resume && options.planOptionsGiven.empty();
  if (bareResume && !HoldsSweep(options.outDir)) return NothingToResume(options);  // before the lock makes the folder
  if (Status status = Locked(options, setup); !status.Ok()) return status;
  if (!HoldsSweep(options.outDir)) return bareResume ? NothingToResume(options) : StartNew(options, setup, err);
  if (!options.resume) {
    return UsageFailure("'" + options.outDir + "' already holds a sweep; add --resume to continue it");
  }
  PlanRecord folder;
  if (Status status = ResumePlan(options, setup, folder); !status.Ok()) return status;
  if (Status status = TidyTables(options, setup); !status.Ok()) return status;
  return RecordPlan(options, folder, setup.record);
}

}  // namespace quillmere::cli
