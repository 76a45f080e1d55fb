// SPDX-License-Identifier: MIT
#pragma once
// Tables written anew with the finished runs of one or more folders, in
// ascending run order: how `merge` joins the folders of shards, and how a
// resume that added runs between finished ones puts its tables back in
// order. Rows are streamed, one run at a time per stretch of the inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "experiments/tables/run_join.h"

namespace quillmere::experiments {

enum class Sorted {
  kWritten,
  kRefused,  // a run is finished in two folders, or a folder holds one twice
  kFailed,   // the system could not read or write
};

// Where the tables are written: as FolderTables holds them.
struct TablePaths {
  std::string runs;
  std::string rounds;
  std::vector<std::string> measures;
};

// The paths of a folder's tables with `suffix` added.
TablePaths SuffixedPaths(const FolderTables& tables, const std::string& suffix);

// Writes header and rows to every path (replacing what they held) and hands
// them to the disk; `written` counts the runs. Unless kWritten, the
// complaint says why.
Sorted WriteSortedTables(const std::vector<FolderTables>& folders, const TablePaths& paths, std::uint64_t& written,
                         std::string& complaint);

// A folder's own tables sorted: written to temporary names, then renamed
// over the tables. An interruption leaves the old tables, or some of each,
// which hold the same finished runs (a resume matches them by run, not by place).
Sorted SortFolderTables(const FolderTables& tables, std::string& complaint);

}  // namespace quillmere::experiments
