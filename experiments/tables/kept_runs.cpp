// SPDX-License-Identifier: MIT
#include "experiments/tables/kept_runs.h"

#include <algorithm>

#include "experiments/files/append_file.h"
#include "experiments/files/file_output.h"

namespace quillmere::experiments {
namespace {

// Where a table's kept rows end and its dropped rows start.
struct Extent {
  std::uint64_t keptEnd = 0;
  // The highest value stands for nothing dropped, so any keptEnd passes the comparison with it.
  std::uint64_t droppedStart = UINT64_MAX;
};

// Counts the stretches that begin before `end`. One that begins at `end` or later goes when the
// table is cut, so it has no say in whether the kept rows are sorted.
std::size_t StretchesBefore(const TableScan& table, std::uint64_t end) {
  return static_cast<std::size_t>(std::count_if(table.stretches.begin(), table.stretches.end(),
                                                [end](const Stretch& s) { return s.offset < end; }));
}

bool StartWithHeader(const TableScan& table, std::string& complaint) {
  AppendFile file;
  if (file.OpenEmpty(table.path) && file.Append(HeaderOf(table.kind, table.largestDimSize)) && file.Close())
    return true;
  complaint = file.Failure();
  return false;
}

bool CutTable(const TableScan& table, std::uint64_t end, std::string& complaint) {
  // Without a whole header there is nothing to cut back to, so `end` is ignored and the table
  // begun again.
  if (!table.headerWhole) return StartWithHeader(table, complaint);
  // A table that already ends at the right place is not touched.
  return table.size == end || TruncateFile(table.path, end, complaint);
}

}  // namespace

// Walks the joined runs once, noting per table the furthest end of a finished run's rows and the
// earliest start of an unfinished run's. It changes no file; CutToKeptRuns does that from the
// result.
bool FindKeptRuns(const FolderTables& tables, KeptRuns& kept, std::string& complaint) {
  kept = KeptRuns{};
  const std::vector<FolderTables> folder{tables};
  RunJoin join;
  if (!join.Open(folder, complaint)) return false;
  // Starting at the header's end means that with no finished run the tables are cut back to their
  // headers.
  Extent runs{tables.runs.headerEnd};
  Extent rounds{tables.rounds.headerEnd};
  std::vector<Extent> measures;
  for (const TableScan& table : tables.measures) measures.push_back(Extent{table.headerEnd});
  for (JoinedRun run; join.Next(run, complaint);) {
    const HeldRun& held = run.held.front();
    if (held.finished) {
      ++kept.count;
      // The join goes in ascending run order, so the last finished run seen is the highest.
      kept.highest = run.index;
      // The maximum is needed because rows may lie in the file in another order than their run
      // numbers.
      runs.keptEnd = std::max(runs.keptEnd, held.rowEnd);
      rounds.keptEnd = std::max(rounds.keptEnd, held.roundsEnd);
      for (std::size_t m = 0; m < measures.size(); ++m) {
        measures[m].keptEnd = std::max(measures[m].keptEnd, held.measures[m].end);
      }
      continue;
    }
    // An unfinished run may have rows in some tables and not in others, so a start counts only
    // where rows are held.
    if (held.hasRow) runs.droppedStart = std::min(runs.droppedStart, held.rowOffset);
    if (held.hasRounds) rounds.droppedStart = std::min(rounds.droppedStart, held.roundsOffset);
    for (std::size_t m = 0; m < measures.size(); ++m) {
      if (held.measures[m].has) measures[m].droppedStart = std::min(measures[m].droppedStart, held.measures[m].offset);
    }
  }
  // The loop ends alike at the last run and on a read failure; the complaint tells which.
  if (!complaint.empty()) return false;
  // Kept rows ending at 900 with dropped ones from 900 on can be cut in place. Dropped rows from
  // 700 on could not: a cut at 900 would leave them in.
  kept.inPlace = runs.keptEnd <= runs.droppedStart && rounds.keptEnd <= rounds.droppedStart;
  kept.runsEnd = runs.keptEnd;
  kept.roundsEnd = rounds.keptEnd;
  // Kept rows within a single stretch are in ascending order; none at all also counts as sorted.
  kept.sorted = StretchesBefore(tables.runs, runs.keptEnd) <= 1 && StretchesBefore(tables.rounds, rounds.keptEnd) <= 1;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    kept.inPlace = kept.inPlace && measures[m].keptEnd <= measures[m].droppedStart;
    kept.measuresEnd.push_back(measures[m].keptEnd);
    kept.sorted = kept.sorted && StretchesBefore(tables.measures[m], measures[m].keptEnd) <= 1;
  }
  return true;
}

bool CutToKeptRuns(const FolderTables& tables, const KeptRuns& kept, std::string& complaint) {
  // The ends are right only for the scans that `kept` was found from. The runs table is cut last,
  // so a failure in another table leaves it as it was.
  if (!CutTable(tables.rounds, kept.roundsEnd, complaint)) return false;
  for (std::size_t m = 0; m < tables.measures.size(); ++m) {
    if (!CutTable(tables.measures[m], kept.measuresEnd[m], complaint)) return false;
  }
  return CutTable(tables.runs, kept.runsEnd, complaint);
}

}  // namespace quillmere::experiments
