#pragma once
// A sweep's output folder: sweep.txt (the plan), runs.csv and rounds.csv
// (the tables, see csv_writer.h) and, when asked for, images/. Reading it back
// serves resuming an interrupted sweep and merging the folders of shards.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "cli/sweep_plan.h"

namespace quillmere::cli {

inline constexpr const char* kPlanFileName = "sweep.txt";
inline constexpr const char* kRunsFileName = "runs.csv";
inline constexpr const char* kRoundsFileName = "rounds.csv";

// The text of sweep.txt: one `key=value` line per part of the plan.
std::string PlanText(const SweepPlan& plan, const Shard& shard, std::optional<std::uint64_t> worldDigest,
                     const std::string& worldFile);

// The folder's sweep.txt; empty when it has none.
std::string ReadPlanText(const std::filesystem::path& dir);

// The value of `key` in a plan text, or nothing.
std::optional<std::string> PlanValue(const std::string& planText, const std::string& key);

// Plan texts without the lines that may differ between folders of one sweep:
// the world file's name (its content is compared by digest), and the shard
// unless `keepShard`.
std::string ComparablePlan(const std::string& planText, bool keepShard);

// Both tables' rows of one run.
struct StoredRun {
  std::string runsRow;
  std::string roundsRows;
};

struct SweepFolder {
  std::string planText;                      // empty: no sweep.txt
  std::map<std::uint64_t, StoredRun> runs;   // finished runs only
  bool tidy = true;  // the files hold exactly the canonical tables of `runs`
};

// True when the folder holds any of the sweep files.
bool HoldsSweep(const std::filesystem::path& dir);

// Reads the finished runs: those whose runs.csv row and all of whose
// rounds.csv rows (one more than its rounds performed) are present and end in
// a newline. Rows of unfinished runs and a cut trailing line are left out
// (`tidy` is then false). False, with a complaint, for a malformed table.
bool ReadSweepFolder(const std::filesystem::path& dir, SweepFolder& folder, std::string& complaint);

// The canonical tables: header, then the runs in run-index order.
std::string RunsTable(const SweepFolder& folder);
std::string RoundsTable(const SweepFolder& folder);

// Writes sweep.txt and both tables anew (each to a temporary file renamed
// into place, so an interruption leaves the old or the new file).
bool WriteSweepFolder(const std::filesystem::path& dir, const SweepFolder& folder, std::string& complaint);

}  // namespace quillmere::cli
