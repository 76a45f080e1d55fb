// SPDX-License-Identifier: MIT
#pragma once
// What a resume keeps of a folder's tables: its finished runs, those with a
// runs row and the rows of all their rounds. The rest is what an interruption
// left half-written: a cut last line, the rounds rows of a run whose runs row
// was not appended yet, or (after a crash of the machine) a runs row whose
// rounds rows were lost. The tables grow run by run, so all of that lies
// after everything kept, and the tables are cut in place to the kept runs
// rather than written anew (which would need room for a second copy).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiments/tables/run_join.h"

namespace quillmere::experiments {

struct KeptRuns {
  std::uint64_t count = 0;
  std::optional<std::uint64_t> highest;  // the highest run index kept
  // Everything dropped lies after everything kept in every table, which
  // then end at runsEnd, roundsEnd and measuresEnd.
  bool inPlace = true;
  std::uint64_t runsEnd = 0;
  std::uint64_t roundsEnd = 0;
  std::vector<std::uint64_t> measuresEnd;  // per table of FolderTables::measures
  bool sorted = true;                      // the kept rows are in ascending run order in every table
};

bool FindKeptRuns(const FolderTables& tables, KeptRuns& kept, std::string& complaint);

// Cuts every table to the kept runs (kept.inPlace); a table that is missing,
// or cut within its header, is started anew with its header.
bool CutToKeptRuns(const FolderTables& tables, const KeptRuns& kept, std::string& complaint);

}  // namespace quillmere::experiments
