// SPDX-License-Identifier: MIT
#include "experiments/tables/sorted_tables.h"

#include <cstdio>
#include <utility>

#include "experiments/files/append_file.h"
#include "experiments/files/file_output.h"

namespace quillmere::experiments {
namespace {

// Streams the finished runs of one or more folders into new tables. RunJoin yields the runs in
// ascending order, FinishedIn picks the folder whose copy counts, and the rows of that copy go to
// one buffered file per table. Files, paths and rows are matched by position, so InWritingOrder
// and RowsInWritingOrder must list the tables in the same order. Sorting a folder in place runs
// the same writer on temporary names and renames the results only once all are complete.
constexpr std::size_t kChunk = 256 * 1024;

// Text for an AppendFile, handed on in large chunks.
class ChunkedFile {
 public:
  // The header only waits in the buffer here; the first flush writes it, so a table without runs
  // still gets its header from Finish.
  bool Open(const std::string& path, const std::string& header) {
    text_ = header;
    return file_.OpenEmpty(path);
  }
  bool Add(const std::string& text) {
    text_ += text;
    // True usually means buffered, not written: a failure to append shows only at the Add that
    // fills the chunk, or in Finish.
    return text_.size() < kChunk || Flush();
  }
  // Must be called for the last rows to reach the file. Each step runs only if the one before it
  // succeeded.
  bool Finish() { return Flush() && file_.Sync() && file_.Close(); }
  const std::string& Failure() const { return file_.Failure(); }

 private:
  // The buffer is emptied even when appending fails, so after a false the file must be given up.
  bool Flush() {
    const bool appended = file_.Append(text_);
    text_.clear();
    return appended;
  }

  AppendFile file_;
  std::string text_;
};

// The folder holding run `index` finished, or -1; a complaint when two do.
int FinishedIn(const JoinedRun& run, const std::vector<FolderTables>& folders, std::string& complaint) {
  // A result of -1 has two meanings, no folder or two folders, and only the complaint tells them
  // apart.
  int found = -1;
  for (std::size_t f = 0; f < run.held.size(); ++f) {
    if (!run.held[f].finished) continue;
    if (found >= 0) {
      complaint = "run " + std::to_string(run.index) + " is in '" + folders[f].dir + "' and in '" +
                  folders[static_cast<std::size_t>(found)].dir + "'";
      return -1;
    }
    found = static_cast<int>(f);
  }
  return found;
}

}  // namespace

TablePaths SuffixedPaths(const FolderTables& tables, const std::string& suffix) {
  TablePaths paths{tables.runs.path + suffix, tables.rounds.path + suffix, {}};
  for (const TableScan& table : tables.measures) paths.measures.push_back(table.path + suffix);
  return paths;
}

namespace {

// The tables in the order a run's rows are written: the runs row last.
std::vector<std::pair<const TableScan*, const std::string*>> InWritingOrder(const FolderTables& tables,
                                                                            const TablePaths& paths) {
  std::vector<std::pair<const TableScan*, const std::string*>> order{{&tables.rounds, &paths.rounds}};
  for (std::size_t m = 0; m < tables.measures.size(); ++m) order.emplace_back(&tables.measures[m], &paths.measures[m]);
  order.emplace_back(&tables.runs, &paths.runs);
  return order;
}

// A run's rows of each table, in writing order.
std::vector<const std::string*> RowsInWritingOrder(const HeldRun& held) {
  std::vector<const std::string*> rows{&held.rounds};
  for (const HeldRows& measure : held.measures) rows.push_back(&measure.rows);
  rows.push_back(&held.row);
  return rows;
}

std::string Failures(const std::vector<ChunkedFile>& files) {
  std::string failures;
  for (const ChunkedFile& file : files) failures += file.Failure();
  return failures;
}

}  // namespace

// `complaint` must be empty on entry, since the loop and the check after it take any text in it as
// a reason to stop.
Sorted WriteSortedTables(const std::vector<FolderTables>& folders, const TablePaths& paths, std::uint64_t& written,
                         std::string& complaint) {
  written = 0;
  // Every folder is of the same plan, so of the same tables and columns.
  const auto order = InWritingOrder(folders.front(), paths);
  std::vector<ChunkedFile> files(order.size());
  for (std::size_t t = 0; t < order.size(); ++t) {
    const TableScan& table = *order[t].first;
    if (!files[t].Open(*order[t].second, HeaderOf(table.kind, table.largestDimSize))) {
      complaint = Failures(files);
      return Sorted::kFailed;
    }
  }
  RunJoin join;
  if (!join.Open(folders, complaint)) return Sorted::kFailed;
  for (JoinedRun run; join.Next(run, complaint);) {
    const int f = FinishedIn(run, folders, complaint);
    if (!complaint.empty()) return Sorted::kRefused;
    // Runs that no folder holds finished are dropped from the new tables.
    if (f < 0) continue;
    const std::vector<const std::string*> rows = RowsInWritingOrder(run.held[static_cast<std::size_t>(f)]);
    for (std::size_t t = 0; t < files.size(); ++t) {
      if (!files[t].Add(*rows[t])) {
        complaint = Failures(files);
        return Sorted::kFailed;
      }
    }
    ++written;
  }
  // The join stops with a complaint on a run held twice, or when the system fails.
  if (!complaint.empty()) return join.Failed() ? Sorted::kFailed : Sorted::kRefused;
  // A single file that cannot be finished fails the whole result, so kWritten means that every
  // table was flushed, synced and closed.
  for (ChunkedFile& file : files) {
    if (!file.Finish()) {
      complaint = Failures(files);
      return Sorted::kFailed;
    }
  }
  return Sorted::kWritten;
}

Sorted SortFolderTables(const FolderTables& tables, std::string& complaint) {
  const TablePaths temporary = SuffixedPaths(tables, ".tmp");
  const TablePaths named = SuffixedPaths(tables, "");
  std::uint64_t written = 0;
  // The join and the output files live inside this call, so all of them are gone before the
  // renames start.
  Sorted sorted = WriteSortedTables({tables}, temporary, written, complaint);
  const auto from = InWritingOrder(tables, temporary);
  const auto to = InWritingOrder(tables, named);
  // Starts only when every table was written, and stops at the first rename that fails.
  for (std::size_t t = 0; sorted == Sorted::kWritten && t < from.size(); ++t) {
    if (!RenameOver(*from[t].second, *to[t].second, complaint)) sorted = Sorted::kFailed;
  }
  if (sorted != Sorted::kWritten) {
    // Temporary files already renamed are no longer under these names; removing them then fails,
    // and the result is ignored.
    for (const auto& [table, path] : from) std::remove(path->c_str());
  }
  return sorted;
}

}  // namespace quillmere::experiments
