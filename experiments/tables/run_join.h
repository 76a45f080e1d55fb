// SPDX-License-Identifier: MIT
#pragma once
// The runs that the tables of one or more folders hold, in ascending run
// order, each with what every folder holds of it: a merge over the tables'
// stretches (see table_scan.h) that keeps one runs row, or one run's rows of
// another table, per stretch in memory, whatever the size of the tables.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "experiments/tables/table_scan.h"

namespace quillmere::experiments {

// A folder's tables after a first reading.
struct FolderTables {
  std::string dir;  // as named on the command line
  TableScan runs;
  TableScan rounds;
  std::vector<TableScan> measures;  // the measures' tables the plan asks for (sweep_folder.h)
  int correlationDistance = 0;      // the plan's: how many rows a run's correlation has
};

// One run's rows of a table of several rows per run.
struct HeldRows {
  bool has = false;
  std::string rows;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
};

// What one folder holds of a run.
struct HeldRun {
  bool hasRow = false;
  std::string row;  // its runs.csv row
  std::uint64_t rowOffset = 0;
  std::uint64_t rowEnd = 0;
  bool hasRounds = false;
  std::string rounds;  // its rounds.csv rows
  std::uint64_t roundsOffset = 0;
  std::uint64_t roundsEnd = 0;
  std::vector<HeldRows> measures;  // per table of FolderTables::measures
  // Its row, the rows of rounds 0 .. rounds performed, in order, and the
  // whole measure of its final population in every measures' table.
  bool finished = false;
};

struct JoinedRun {
  std::uint64_t index = 0;
  std::vector<HeldRun> held;  // per folder, in the order given
};

class RunJoin {
 public:
  RunJoin();
  ~RunJoin();

  // Opens a reader per stretch of every folder's tables (which must outlive the join).
  bool Open(const std::vector<FolderTables>& folders, std::string& complaint);

  // The next run that any folder holds, in ascending run order. False at the
  // end, or with a complaint when reading fails or a folder holds a run twice.
  bool Next(JoinedRun& run, std::string& complaint);

  // After a complaint: true when the system failed, false when a folder holds a run twice.
  bool Failed() const { return failed_; }

 private:
  class RowsCursor;
  std::vector<const FolderTables*> folders_;
  std::vector<std::unique_ptr<RowsCursor>> cursors_;
  bool failed_ = false;
};

}  // namespace quillmere::experiments
