// SPDX-License-Identifier: MIT
#pragma once
// A sweep's output folder: sweep.txt (the plan, see plan_file.h), runs.csv
// and rounds.csv (the tables, see table_schema.h), .sweep.lock (see
// folder_lock.h) and, when asked for, region_sizes.csv, correlation.csv and images/. Reading it back serves
// resuming an interrupted sweep and merging the folders of shards.

#include <filesystem>
#include <string>
#include <vector>

#include "experiments/settings/plan_file.h"
#include "experiments/tables/run_join.h"

namespace quillmere::experiments {

inline constexpr const char* kPlanFileName = "sweep.txt";
inline constexpr const char* kRunsFileName = "runs.csv";
inline constexpr const char* kRoundsFileName = "rounds.csv";
inline constexpr const char* kRegionSizesFileName = "region_sizes.csv";
inline constexpr const char* kCorrelationFileName = "correlation.csv";

// The file name of a table.
const char* FileNameOf(TableKind kind);

// The measures' tables a plan asks for, in the order FolderTables::measures holds them.
std::vector<TableKind> MeasureTablesOf(const PlanRecord& record);
// Every table of a plan's folder in the order a run's rows are written:
// rounds, the measures', then runs, so that a run counts as finished only
// once all of it is written.
std::vector<TableKind> TablesInWritingOrder(const PlanRecord& record);
// The checkpoints of runs under way (sweep --checkpoint-every); gone once every run is in the tables.
inline constexpr const char* kCheckpointFolderName = "checkpoints";
// A merge writes its files under these names plus this suffix and renames
// them at its end, sweep.txt last: one left over is a merge that was stopped.
inline constexpr const char* kMergingSuffix = ".merging";

// True when the folder holds any of the sweep files, or a stopped merge's.
bool HoldsSweep(const std::filesystem::path& dir);

// True when a merge into the folder was stopped before its end.
bool HoldsStoppedMerge(const std::filesystem::path& dir);

enum class PlanFile { kRead, kMissing, kBad };

// Reads and parses the folder's sweep.txt into `record` (and its text into
// `text`). kMissing for a folder without one; kBad, with a complaint naming
// the file, for one that is not a plan (an empty one included).
PlanFile ReadPlanFile(const std::filesystem::path& dir, PlanRecord& record, std::string& text, std::string& complaint);

// Writes sweep.txt whole, on the disk before it takes its name.
bool WritePlanFile(const std::filesystem::path& dir, const PlanRecord& record, std::string& complaint);

// Starts a new sweep: its plan, then its tables with just their headers.
bool StartSweepFolder(const std::filesystem::path& dir, const PlanRecord& record, std::string& complaint);

// A first reading of the folder's tables against the plan: false, with a
// complaint naming the file and line, when they hold a row the plan does not make.
bool ScanSweepFolder(const std::filesystem::path& dir, const std::string& name, const PlanRecord& record,
                     FolderTables& tables, std::string& complaint);

}  // namespace quillmere::experiments
