// Any bytes as a sweep folder's tables, read back as a resume reads them:
// the input is sweep.txt, runs.csv and rounds.csv separated by form feeds
// (a table left out is a missing file). The folder is scanned against its
// plan and tidied to its finished runs (sorted anew where rows to drop lie
// between kept ones, then cut in place). A refusal says why on one line; a
// tidy folder scans again to the same finished runs, in order and in place,
// and a merge of it alone writes its tables byte for byte.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/kept_runs.h"
#include "experiments/sorted_tables.h"
#include "experiments/sweep_folder.h"
#include "tests/sweep/fuzz/scratch_folder.h"

namespace {

using namespace quillmere::experiments;
using quillmere::fuzz::Scratch;

// The text up to the next form feed, taken off `input`.
std::string_view TakePart(std::string_view& input) {
  const std::size_t end = input.find('\f');
  const std::string_view part = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return part;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OneLine(const std::string& complaint) { return !complaint.empty() && complaint.find('\n') == std::string::npos; }

bool Scan(const PlanRecord& record, FolderTables& tables, KeptRuns& kept, std::string& complaint) {
  const std::string dir = Scratch().Path().string();
  return ScanSweepFolder(dir, dir, record, tables, complaint) && FindKeptRuns(tables, kept, complaint);
}

// The resume's tidying; false with a complaint when it refuses.
bool Tidy(const PlanRecord& record, FolderTables& tables, KeptRuns& kept, std::string& complaint) {
  if (!Scan(record, tables, kept, complaint)) return false;
  if (!kept.inPlace) {
    const KeptRuns before = kept;
    const Sorted sorted = SortFolderTables(tables, complaint);
    if (sorted == Sorted::kFailed) __builtin_trap();  // nothing here fails to read or write
    if (sorted == Sorted::kRefused) return false;
    if (!Scan(record, tables, kept, complaint) || !kept.inPlace || !kept.sorted || kept.count != before.count) {
      __builtin_trap();
    }
  }
  if (!CutToKeptRuns(tables, kept, complaint)) __builtin_trap();
  return true;
}

void CheckTidy(const PlanRecord& record, const KeptRuns& tidied) {
  FolderTables tables;
  KeptRuns kept;
  std::string complaint;
  if (!Scan(record, tables, kept, complaint)) __builtin_trap();
  if (kept.count != tidied.count || kept.highest != tidied.highest || !kept.inPlace || !tables.runs.headerWhole ||
      !tables.rounds.headerWhole || kept.runsEnd != tables.runs.size || kept.roundsEnd != tables.rounds.size) {
    __builtin_trap();
  }
  if (!kept.sorted) return;
  const std::string runs = (Scratch().Path() / "merged-runs.csv").string();
  const std::string rounds = (Scratch().Path() / "merged-rounds.csv").string();
  std::uint64_t written = 0;
  if (WriteSortedTables({tables}, runs, rounds, written, complaint) != Sorted::kWritten || written != kept.count ||
      Contents(runs) != Contents(tables.runs.path) || Contents(rounds) != Contents(tables.rounds.path)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  PlanRecord record;
  std::string complaint;
  if (!ParsePlanText(TakePart(input), record, complaint)) return 0;
  for (const char* table : {kRunsFileName, kRoundsFileName}) {
    if (input.empty()) {
      Scratch().Remove(table);
    } else {
      Scratch().Write(table, TakePart(input));
    }
  }
  FolderTables tables;
  KeptRuns kept;
  if (!Tidy(record, tables, kept, complaint)) {
    if (!OneLine(complaint)) __builtin_trap();
    return 0;
  }
  CheckTidy(record, kept);
  return 0;
}
