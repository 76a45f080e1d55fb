#pragma once
// Tables written anew with the finished runs of one or more folders, in
// ascending run order: how `merge` joins the folders of shards, and how a
// resume that added runs between finished ones puts its tables back in
// order. Rows are streamed, one run at a time per stretch of the inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "experiments/run_join.h"

namespace quillmere::experiments {

enum class Sorted {
  kWritten,
  kRefused,  // a run is finished in two folders, or a folder holds one twice
  kFailed,   // the system could not read or write
};

// Writes header and rows to `runsPath` and `roundsPath` (replacing what they
// held) and hands both to the disk; `written` counts the runs. Unless
// kWritten, the complaint says why.
Sorted WriteSortedTables(const std::vector<FolderTables>& folders, const std::string& runsPath,
                         const std::string& roundsPath, std::uint64_t& written, std::string& complaint);

// A folder's own tables sorted: written to temporary names, then renamed
// over the tables. An interruption leaves the old tables, or one of each,
// which hold the same finished runs (a resume matches them by run, not by place).
Sorted SortFolderTables(const FolderTables& tables, std::string& complaint);

}  // namespace quillmere::experiments
