/*
 * Recognises a sweep's folder, starts one with its plan and header-only tables, and reads both
 * back. Starting writes the plan before the tables, so a start that fails after the plan still
 * leaves a folder that HoldsSweep recognises. On the way back, the record that ReadPlanFile fills
 * gives ScanSweepFolder the plan and shard to scan the two tables against.
 */
#include "experiments/sweep_folder.h"

#include <fstream>

#include "experiments/append_file.h"
#include "experiments/file_output.h"

namespace quillmere::experiments {
namespace {

namespace fs = std::filesystem;

// Far more than the longest lists a command line can pass, or the lines of
// the most points a design may have.
constexpr std::size_t kLongestPlan = 16 * 1024 * 1024;

// With an error code instead of an exception, a path that cannot be examined counts as absent.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// OpenEmpty, Append and Close must all succeed; the first to fail ends the chain and its reason
// becomes the complaint.
bool StartTable(const fs::path& path, TableKind kind, int largestDimSize, std::string& complaint) {
  AppendFile file;
  if (file.OpenEmpty(path) && file.Append(HeaderOf(kind, largestDimSize)) && file.Close()) return true;
  complaint = file.Failure();
  return false;
}

}  // namespace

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
  // The last, short chunk sets the stream's fail state but still has a count above 0, so its bytes
  // are kept; the next read gets 0 and ends the loop. The size test bounds the text at
  // kLongestPlan plus one chunk, enough to tell that a file is too long.
  for (char chunk[4096]; text.size() <= kLongestPlan && in.read(chunk, sizeof chunk).gcount() > 0;) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  std::string why;
  // Only bad() is asked, since the fail and end states are normal after reading to the end.
  if (!in.is_open() || in.bad()) {
    why = "it cannot be read";
  } else if (text.size() > kLongestPlan) {
    why = "it is longer than any plan";
  } else if (ParsePlanText(text, record, why)) {
    return PlanFile::kRead;
  }
  // A missing plan returned earlier without a complaint; from here on the file exists but is
  // unusable.
  complaint = "'" + path.string() + "' is not a sweep plan: " + why;
  return PlanFile::kBad;
}

bool WritePlanFile(const fs::path& dir, const PlanRecord& record, std::string& complaint) {
  return WriteWholeFile((dir / kPlanFileName).string(), PlanText(record), true, complaint);
}

bool StartSweepFolder(const fs::path& dir, const PlanRecord& record, std::string& complaint) {
  const int largest = record.Plan().LargestDimSize();
  return WritePlanFile(dir, record, complaint) &&
         StartTable(dir / kRoundsFileName, TableKind::kRounds, largest, complaint) &&
         StartTable(dir / kRunsFileName, TableKind::kRuns, largest, complaint);
}

bool ScanSweepFolder(const fs::path& dir, const std::string& name, const PlanRecord& record, FolderTables& tables,
                     std::string& complaint) {
  const PlanRows rows(record.Plan(), record.shard);
  tables.dir = name;
  // A failed scan of the runs table leaves the rounds table unscanned.
  return ScanTable(TableKind::kRuns, (dir / kRunsFileName).string(), rows, tables.runs, complaint) &&
         ScanTable(TableKind::kRounds, (dir / kRoundsFileName).string(), rows, tables.rounds, complaint);
}

}  // namespace quillmere::experiments
