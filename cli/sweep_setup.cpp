// SPDX-License-Identifier: MIT
#include "cli/sweep_setup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "experiments/build_info.h"
#include "experiments/settings/entropy_seed.h"
#include "experiments/settings/points_file.h"
#include "experiments/sweep/sweep_folder.h"
#include "experiments/tables/sorted_tables.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;

// Absolute, so that a resume from another folder finds it; "-" (standard input) as it is.
std::string Absolute(const std::string& path) {
  if (path == "-") return path;
  std::error_code ec;
  const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

PlanRecord CommandRecord(const SweepOptions& options, const StartingWorlds& worlds) {
  PlanRecord record;
  record.lists = options.lists;
  record.replicates = options.replicates;
  record.worldDigest = worlds.Digest();
  record.worldFile = Absolute(options.worldPath);
  record.shard = options.shard.empty() ? Shard{} : ParseShard(options.shard);
  record.images = options.images;
  record.version = ProgramVersion() + " (revision " + SourceRevision() + ")";
  record.points = options.points;
  record.pointsFile = Absolute(options.pointsPath);
  record.regionSizes = options.regionSizes;
  record.correlationDistance = options.correlation ? options.correlationDistance : 0;
  record.tables = options.tables == "runs" ? TableChoice::kRuns : TableChoice::kAll;
  record.compress = options.compress;
  if (options.movies) {
    record.movies = MoviePlan{options.movieFormat, options.movie.fps, options.movie.every, options.movie.caption};
  }
  return record;
}

// The plan option that sets the part `key` of a plan.
bool SetsPart(const std::string& option, const std::string& key) {
  if (key == "movies") return option == "--movies" || option == "--fps" || option.starts_with("--movie-");
  if (key == "correlation") return option.starts_with("--correlation");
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
    setup.record.seed = EntropySeed();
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
Status Adopt(const SweepOptions& options, const PlanRecord& folder, SweepSetup& setup, std::istream& in) {
  setup.record = folder;
  if (!folder.worldDigest) return {};
  if (Status loaded = setup.worlds.Load(folder.worldFile, in, folder.Plan().DimSizes()); !loaded.Ok()) {
    if (folder.worldFile != "-") return loaded;
    return UsageFailure("the sweep in '" + options.outDir +
                        "' began from a population on standard input, which it reads again: " + loaded.Why().message);
  }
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
  setup.record.images = folder.images;    // an older folder's plan stays without images=
  setup.record.version = folder.version;  // the program that began it, whichever goes on with it
  return {};
}

// Why a folder holding sweep files has no sweep a resume could go on with,
// when it has none: a stopped merge, or tables without a plan. The same
// reason whether or not --resume is given, so that neither sends to the other.
Status NoSweepToResume(const SweepOptions& options) {
  const fs::path dir(options.outDir);
  if (HoldsStoppedMerge(dir)) {
    return UsageFailure("a merge into '" + options.outDir + "' was stopped before its end; run that merge again");
  }
  std::error_code ec;
  if (!fs::exists(dir / kPlanFileName, ec)) {
    return UsageFailure("'" + options.outDir + "' holds tables but no " + kPlanFileName +
                        ", so nothing tells which sweep their rows belong to; remove them or give another folder");
  }
  return {};
}

// The plan of the folder (into `folder`), checked against the command or adopted.
Status ResumePlan(const SweepOptions& options, SweepSetup& setup, PlanRecord& folder, std::istream& in) {
  if (Status none = NoSweepToResume(options); !none.Ok()) return none;
  std::string text;
  std::string complaint;
  switch (ReadPlanFile(options.outDir, folder, text, complaint)) {
    case PlanFile::kMissing: return NoSweepToResume(options);
    case PlanFile::kBad: return UsageFailure(complaint);
    case PlanFile::kRead: break;
  }
  return options.planOptionsGiven.empty() ? Adopt(options, folder, setup, in) : Match(options, folder, setup);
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

bool Given(const SweepOptions& options, const std::string& option) {
  const auto& given = options.planOptionsGiven;
  return std::find(given.begin(), given.end(), option) != given.end();
}

}  // namespace

// The points of --points: each setting's option gives the one value of the
// points that lack a column for it, and none gives a setting the file has.
Status LoadSweepDesign(SweepOptions& options, std::istream& in) {
  const SettingsLists& lists = options.lists;
  for (const SettingAxis& axis : SettingAxes()) {
    if (lists.Of(axis).size() != 1) {
      return UsageFailure("--" + std::string(axis.name) +
                          ": a sweep of --points takes one value of each setting, for the points that lack it; "
                          "list the values in the points file");
    }
  }
  const Settings defaults = FirstSettings(lists);
  auto points = std::make_shared<Points>();
  PointColumns columns;
  if (Status loaded = LoadPointsFile(options.pointsPath, in, defaults, *points, columns); !loaded.Ok()) return loaded;
  for (const std::string& column : columns.names) {
    if (Given(options, "--" + column)) {
      return UsageFailure("--" + column + ": the points file '" + options.pointsPath + "' gives each point its " +
                          column);
    }
  }
  if (!options.worldPath.empty() && columns.Has("size")) {
    return UsageFailure("--world gives every point the side of its population; '" + options.pointsPath +
                        "' has a size column");
  }
  options.points = std::move(points);
  options.pointColumns = columns.names;
  return {};
}

namespace {

// The side of every point is the population's.
Status UseWorldSide(SweepOptions& options, int side) {
  if (!options.points) return {};
  auto points = std::make_shared<Points>(*options.points);
  for (Settings& point : *points) {
    point.side = side;
    if (point.radius > LargestRadius(side)) {
      return UsageFailure("--radius: " + std::to_string(point.radius) + " does not fit the side of " +
                          std::to_string(side) + " of '" + options.worldPath + "'");
    }
  }
  options.points = std::move(points);
  return {};
}

// A --world file gives the side, unless --size does, which must then match it;
// every radius must fit every side.
Status LoadInputs(SweepOptions& options, SweepSetup& setup, std::istream& in) {
  if (options.pointsPath == "-" && options.worldPath == "-") {
    return UsageFailure("--points and --world cannot both read standard input");
  }
  if (!options.pointsPath.empty()) {
    if (Status loaded = LoadSweepDesign(options, in); !loaded.Ok()) return loaded;
  }
  if (!options.worldPath.empty()) {
    if (options.sizeGiven && options.lists.Of("size").size() != 1) {
      return UsageFailure("--size: a sweep from --world has the one side of its population");
    }
    const int side = options.sizeGiven ? FirstSettings(options.lists).side : 0;
    const std::vector<int> dimSizes = SweepPlan(options.lists, 1, 0, options.points).DimSizes();
    if (Status loaded = setup.worlds.Load(options.worldPath, in, dimSizes, side); !loaded.Ok()) return loaded;
    options.lists.Read("size", std::to_string(setup.worlds.Side()));
    if (Status sided = UseWorldSide(options, setup.worlds.Side()); !sided.Ok()) return sided;
  }
  // A design's points were checked one by one as read.
  if (const auto problem = CheckCombinations(options.lists); !options.points && problem) {
    return UsageFailure("--" + problem->Line());
  }
  return {};
}

}  // namespace

Status SetUpSweep(const SweepOptions& given, SweepSetup& setup, std::istream& in, std::ostream& err) {
  SweepOptions options = given;
  if (Status status = LoadInputs(options, setup, in); !status.Ok()) return status;
  const std::uint64_t runCount = SweepPlan(options.lists, options.replicates, 0, options.points).RunCount();
  if (runCount > kMaxRuns) {
    return UsageFailure("the sweep has " + (runCount == UINT64_MAX ? "2^64 or more" : std::to_string(runCount)) +
                        " runs, more than 2^40");
  }
  const bool bareResume = options.resume && options.planOptionsGiven.empty();
  if (bareResume && !HoldsSweep(options.outDir)) return NothingToResume(options);  // before the lock makes the folder
  if (Status status = Locked(options, setup); !status.Ok()) return status;
  if (!HoldsSweep(options.outDir)) return bareResume ? NothingToResume(options) : StartNew(options, setup, err);
  if (!options.resume) {
    if (Status none = NoSweepToResume(options); !none.Ok()) return none;
    return UsageFailure("'" + options.outDir + "' already holds a sweep; add --resume to continue it");
  }
  PlanRecord folder;
  if (Status status = ResumePlan(options, setup, folder, in); !status.Ok()) return status;
  if (Status status = TidyTables(options, setup); !status.Ok()) return status;
  return RecordPlan(options, folder, setup.record);
}

}  // namespace quillmere::cli
