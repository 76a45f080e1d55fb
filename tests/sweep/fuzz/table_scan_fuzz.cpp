// SPDX-License-Identifier: MIT
// Any bytes as the tables of sweep folders, read back as resume and merge
// read them. The input is sweep.txt, then runs.csv and rounds.csv (and the
// measures' tables the plan asks for: region_sizes.csv, correlation.csv) of a
// first and (where given) a second folder, separated by form feeds; a table
// left out is a missing file. The two folders are merged as `merge` does; then
// the first is tidied as a resume does: scanned against its plan, written
// anew in run order where rows to drop lie between kept ones, and cut to its
// finished runs in place. A refusal says why on one line; tables written
// scan again to the same finished runs, in order and in place; and a tidy
// folder in order, merged alone, gives its own tables byte for byte.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/sweep/sweep_folder.h"
#include "experiments/tables/kept_runs.h"
#include "experiments/tables/sorted_tables.h"
#include "tests/sweep/fuzz/scratch_folder.h"

namespace {

using namespace quillmere::experiments;
namespace fs = std::filesystem;

fs::path Folder(const char* name) {
  const fs::path dir = quillmere::fuzz::Scratch().Path() / name;
  fs::create_directory(dir);
  return dir;
}

// The text up to the next form feed, taken off `input`.
std::string_view TakePart(std::string_view& input) {
  const std::size_t end = input.find('\f');
  const std::string_view part = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return part;
}

// The folder's tables from the next parts of `input`; false when it has none left.
bool WriteTables(const fs::path& dir, const PlanRecord& record, std::string_view& input) {
  const bool given = !input.empty();
  std::vector<const char*> tables{kRunsFileName, kRoundsFileName};
  for (const TableKind kind : MeasureTablesOf(record)) tables.push_back(FileNameOf(kind));
  for (const char* table : tables) {
    std::error_code ec;
    fs::remove(dir / table, ec);
    if (input.empty()) continue;
    const std::string_view part = TakePart(input);
    std::ofstream out(dir / table, std::ios::binary);
    if (!out.write(part.data(), static_cast<std::streamsize>(part.size())).flush()) __builtin_trap();
  }
  return given;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OneLine(const std::string& complaint) { return !complaint.empty() && complaint.find('\n') == std::string::npos; }

bool Scan(const fs::path& dir, const PlanRecord& record, FolderTables& tables, KeptRuns& kept, std::string& complaint) {
  return ScanSweepFolder(dir, dir.string(), record, tables, complaint) && FindKeptRuns(tables, kept, complaint);
}

// The tables of `tables` under their names in `dir`.
TablePaths PathsIn(const fs::path& dir, const FolderTables& tables) {
  TablePaths paths{(dir / kRunsFileName).string(), (dir / kRoundsFileName).string(), {}};
  for (const TableScan& table : tables.measures) paths.measures.push_back((dir / FileNameOf(table.kind)).string());
  return paths;
}

// Tables just written: nothing in them but `count` finished runs; in order,
// they are what a merge of them alone writes.
void CheckWritten(const fs::path& dir, const PlanRecord& record, std::uint64_t count) {
  FolderTables tables;
  KeptRuns kept;
  std::string complaint;
  if (!Scan(dir, record, tables, kept, complaint) || kept.count != count || !kept.inPlace || !tables.runs.headerWhole ||
      !tables.rounds.headerWhole || kept.runsEnd != tables.runs.size || kept.roundsEnd != tables.rounds.size) {
    __builtin_trap();
  }
  for (std::size_t m = 0; m < tables.measures.size(); ++m) {
    if (!tables.measures[m].headerWhole || kept.measuresEnd[m] != tables.measures[m].size) __builtin_trap();
  }
  if (!kept.sorted) return;
  const fs::path alone = Folder("alone");
  std::uint64_t written = 0;
  const TablePaths paths = PathsIn(alone, tables);
  if (WriteSortedTables({tables}, paths, written, complaint) != Sorted::kWritten || written != count ||
      Contents(paths.runs) != Contents(tables.runs.path) || Contents(paths.rounds) != Contents(tables.rounds.path)) {
    __builtin_trap();
  }
  for (std::size_t m = 0; m < tables.measures.size(); ++m) {
    if (Contents(paths.measures[m]) != Contents(tables.measures[m].path)) __builtin_trap();
  }
}

// `merge` of two folders: refused when a run is finished in both or a folder
// holds one twice; else the finished runs of both, once each.
void CheckMerge(const PlanRecord& record, const fs::path& first, const fs::path& second) {
  std::vector<FolderTables> folders(2);
  std::vector<KeptRuns> kept(2);
  bool eachSound = true;
  for (std::size_t f = 0; f < 2; ++f) {
    std::string complaint;
    // Merge stops at an input that is not its sweep's before it writes anything.
    if (!ScanSweepFolder(f == 0 ? first : second, "input", record, folders[f], complaint)) return;
    eachSound = FindKeptRuns(folders[f], kept[f], complaint) && eachSound;
  }
  const fs::path merged = Folder("merged");
  std::uint64_t written = 0;
  std::string complaint;
  switch (WriteSortedTables(folders, PathsIn(merged, folders.front()), written, complaint)) {
    case Sorted::kFailed: __builtin_trap();  // nothing here fails to read or write
    case Sorted::kRefused:
      if (!OneLine(complaint)) __builtin_trap();
      return;
    case Sorted::kWritten:
      if (!eachSound || written != kept[0].count + kept[1].count) __builtin_trap();
      CheckWritten(merged, record, written);
  }
}

// The resume's tidying of the folder: false with a complaint when it refuses.
bool Tidy(const fs::path& dir, const PlanRecord& record, KeptRuns& kept, std::string& complaint) {
  FolderTables tables;
  if (!Scan(dir, record, tables, kept, complaint)) return false;
  if (!kept.inPlace) {
    const KeptRuns before = kept;
    const Sorted sorted = SortFolderTables(tables, complaint);
    if (sorted == Sorted::kFailed) __builtin_trap();
    if (sorted == Sorted::kRefused) return false;
    if (!Scan(dir, record, tables, kept, complaint) || !kept.inPlace || !kept.sorted || kept.count != before.count) {
      __builtin_trap();
    }
  }
  if (!CutToKeptRuns(tables, kept, complaint)) __builtin_trap();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  PlanRecord record;
  std::string complaint;
  if (!ParsePlanText(TakePart(input), record, complaint)) return 0;
  const fs::path first = Folder("first");
  const fs::path second = Folder("second");
  WriteTables(first, record, input);
  if (WriteTables(second, record, input)) CheckMerge(record, first, second);
  KeptRuns kept;
  if (!Tidy(first, record, kept, complaint)) {
    if (!OneLine(complaint)) __builtin_trap();
    return 0;
  }
  CheckWritten(first, record, kept.count);
  return 0;
}
