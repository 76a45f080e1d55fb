// SPDX-License-Identifier: MIT
#include "experiments/sweep/sweep_folder.h"

#include <fstream>

#include "experiments/files/append_file.h"
#include "experiments/files/file_output.h"

namespace quillmere::experiments {
namespace {

namespace fs = std::filesystem;

// Far more than the longest lists a command line can pass, or the lines of
// the most points a design may have.
constexpr std::size_t kLongestPlan = 16 * 1024 * 1024;

bool Exists(const fs::path& path) {
  // The error_code overload does not throw on a system error; a path that cannot be examined
  // counts as absent.
  std::error_code ec;
  return fs::exists(path, ec);
}

bool StartTable(const fs::path& path, TableKind kind, int largestDimSize, std::string& complaint) {
  AppendFile file;
  // The steps stop at the first that fails, and the file's Failure then gives the reason.
  if (file.OpenEmpty(path) && file.Append(HeaderOf(kind, largestDimSize)) && file.Close()) return true;
  complaint = file.Failure();
  return false;
}

}  // namespace

const char* FileNameOf(TableKind kind) {
  switch (kind) {
    case TableKind::kRuns: return kRunsFileName;
    case TableKind::kRounds: return kRoundsFileName;
    case TableKind::kRegionSizes: return kRegionSizesFileName;
    case TableKind::kCorrelation: return kCorrelationFileName;
  }
  return "";
}

// The order here fixes the meaning of positions in FolderTables::measures, as ScanSweepFolder
// scans kinds[m] into measures[m]. A correlation distance of 0 means that table was not asked for.
std::vector<TableKind> MeasureTablesOf(const PlanRecord& record) {
  std::vector<TableKind> kinds;
  if (record.regionSizes) kinds.push_back(TableKind::kRegionSizes);
  if (record.correlationDistance != 0) kinds.push_back(TableKind::kCorrelation);
  return kinds;
}

std::vector<TableKind> TablesInWritingOrder(const PlanRecord& record) {
  // With both measures asked for this gives rounds, region sizes, correlation, runs.
  std::vector<TableKind> kinds{TableKind::kRounds};
  for (const TableKind kind : MeasureTablesOf(record)) kinds.push_back(kind);
  kinds.push_back(TableKind::kRuns);
  return kinds;
}

// Tables without a plan count too, and so does a plan without tables.
bool HoldsSweep(const fs::path& dir) {
  return Exists(dir / kPlanFileName) || Exists(dir / kRunsFileName) || Exists(dir / kRoundsFileName) ||
         HoldsStoppedMerge(dir);
}

bool HoldsStoppedMerge(const fs::path& dir) { return Exists(dir / (std::string(kPlanFileName) + kMergingSuffix)); }

PlanFile ReadPlanFile(const fs::path& dir, PlanRecord& record, std::string& text, std::string& complaint) {
  const fs::path path = dir / kPlanFileName;
  if (!Exists(path)) return PlanFile::kMissing;
  std::ifstream in(path, std::ios::binary);
  text.clear();
  // Tests the count of bytes and not the stream's state, because the last, shorter chunk sets the
  // fail bit yet still carries text. Reading stops once the limit is passed, so the text exceeds
  // it by at most one chunk.
  for (char chunk[4096]; text.size() <= kLongestPlan && in.read(chunk, sizeof chunk).gcount() > 0;) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  std::string why;
  // Only bad() marks a read error: the fail bit is also set by the ordinary end of the file.
  if (!in.is_open() || in.bad()) {
    why = "it cannot be read";
  } else if (text.size() > kLongestPlan) {
    why = "it is longer than any plan";
  } else if (ParsePlanText(text, record, why)) {
    return PlanFile::kRead;
  }
  complaint = "'" + path.string() + "' is not a sweep plan: " + why;
  return PlanFile::kBad;
}

bool WritePlanFile(const fs::path& dir, const PlanRecord& record, std::string& complaint) {
  return WriteWholeFile((dir / kPlanFileName).string(), PlanText(record), true, complaint);
}

bool StartSweepFolder(const fs::path& dir, const PlanRecord& record, std::string& complaint) {
  const int largest = record.Plan().LargestDimSize();
  // The plan goes first: if a later step fails or the process is stopped, HoldsSweep still
  // recognises the folder as a sweep's.
  if (!WritePlanFile(dir, record, complaint)) return false;
  for (const TableKind kind : TablesInWritingOrder(record)) {
    if (!StartTable(dir / FileNameOf(kind), kind, largest, complaint)) return false;
  }
  return true;
}

bool ScanSweepFolder(const fs::path& dir, const std::string& name, const PlanRecord& record, FolderTables& tables,
                     std::string& complaint) {
  // One set of expected rows, made from the plan and this folder's shard, serves every table.
  const PlanRows rows(record.Plan(), record.shard);
  // The caller's name for the folder, which complaints such as the one about a run finished twice
  // quote.
  tables.dir = name;
  tables.correlationDistance = record.correlationDistance;
  if (!ScanTable(TableKind::kRuns, (dir / kRunsFileName).string(), rows, tables.runs, complaint) ||
      !ScanTable(TableKind::kRounds, (dir / kRoundsFileName).string(), rows, tables.rounds, complaint)) {
    return false;
  }
  const std::vector<TableKind> kinds = MeasureTablesOf(record);
  // Replaces whatever an earlier scan left in the vector, so that its size matches the plan's
  // measures.
  tables.measures.assign(kinds.size(), TableScan{});
  for (std::size_t m = 0; m < kinds.size(); ++m) {
    if (!ScanTable(kinds[m], (dir / FileNameOf(kinds[m])).string(), rows, tables.measures[m], complaint)) return false;
  }
  return true;
}

}  // namespace quillmere::experiments
