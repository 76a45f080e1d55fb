// SPDX-License-Identifier: MIT
#include "experiments/tables/run_join.h"

#include <algorithm>
#include <optional>

#include "experiments/files/line_reader.h"

namespace quillmere::experiments {

// The rows of one run at a time from one stretch of a table: its runs row,
// or its consecutive rows of rounds.csv or of a measures' table.
class RunJoin::RowsCursor {
 public:
  // `measure`: the table's place in FolderTables::measures, if it is one of those.
  RowsCursor(std::size_t folder, const TableScan& table, std::optional<std::size_t> measure = std::nullopt)
      : folder_(folder), table_(table), measure_(measure) {}

  // Leaves the cursor standing on the stretch's first run: ReadLine fetches one line ahead, and
  // Advance then gathers the rows that share its run index.
  bool Open(const Stretch& stretch, std::string& complaint) {
    if (!reader_.Open(table_.path, LongestLineOf(table_.kind, table_.largestDimSize))) {
      complaint = reader_.Failure();
      return false;
    }
    reader_.Seek(stretch.offset, stretch.line - 1, stretch.end);
    return ReadLine(complaint) && Advance(complaint);
  }

  std::size_t Folder() const { return folder_; }
  const TableScan& Table() const { return table_; }
  bool AtEnd() const { return atEnd_; }
  std::uint64_t Index() const { return index_; }

  // The current run's rows into `held`; false when it already holds rows of this table.
  bool Hand(HeldRun& held) {
    // The text is moved out, so a run can be handed over once only. Its index, counts and first
    // line stay readable until Advance, and RunJoin::Next reads them in between.
    if (measure_) {
      HeldRows& rows = held.measures.at(*measure_);
      if (rows.has) return false;
      rows = HeldRows{true, std::move(rows_), offset_, end_};
    } else if (table_.kind == TableKind::kRuns) {
      if (held.hasRow) return false;
      held.hasRow = true;
      held.row = std::move(rows_);
      held.rowOffset = offset_;
      held.rowEnd = end_;
    } else {
      if (held.hasRounds) return false;
      held.hasRounds = true;
      held.rounds = std::move(rows_);
      held.roundsOffset = offset_;
      held.roundsEnd = end_;
    }
    return true;
  }
  std::uint64_t Performed() const { return performed_; }
  std::uint64_t Side() const { return side_; }
  // Rows out of order give UINT64_MAX instead of their number, so that the comparison with the
  // rounds performed does not take them for a whole run.
  std::uint64_t RoundCount() const { return inOrder_ ? count_ : UINT64_MAX; }
  std::uint64_t FirstLine() const { return firstLine_; }

  // Moves to the next run's rows.
  bool Advance(std::string& complaint) {
    // The line read ahead decides: when there is none, the run gathered before was the stretch's
    // last.
    atEnd_ = !hasLine_;
    if (atEnd_) return true;
    rows_.clear();
    count_ = 0;
    inOrder_ = true;
    offset_ = lineOffset_;
    firstLine_ = lineNumber_;
    index_ = key_.index;
    do {
      // Rounds must count up from 0 without gaps or repeats. Rows of rounds 0, 1, 3 fail at the
      // third, where count_ is 2, and later rows cannot set inOrder_ back to true.
      if (table_.kind == TableKind::kRounds) inOrder_ = inOrder_ && key_.round == count_;
      performed_ = key_.performed;
      side_ = key_.side;
      rows_ += line_;
      ++count_;
      end_ = lineOffset_ + line_.size();
      if (!ReadLine(complaint)) return false;
    } while (table_.kind != TableKind::kRuns && hasLine_ && key_.index == index_);
    return true;
  }

 private:
  // One shape for the keys of both sorts of table. Runs rows leave round at 0, the others leave
  // performed and side at 0.
  struct Parsed {
    std::uint64_t index = 0;
    std::uint64_t performed = 0;
    std::uint64_t round = 0;
    std::uint64_t side = 0;
  };

  // Reads one line ahead into line_ and key_. The end of the stretch is a success that only clears
  // hasLine_; false means that a complaint was set.
  bool ReadLine(std::string& complaint) {
    std::string_view line;
    const LineReader::Status status = reader_.Next(line);
    hasLine_ = status == LineReader::Status::kLine;
    if (status == LineReader::Status::kEnd) return true;
    if (status == LineReader::Status::kFailed) {
      complaint = reader_.Failure();
      return false;
    }
    // The first reading found only rows here: anything else was written since.
    if (!hasLine_ || !ReadKey(line)) {
      complaint = table_.path + " changed while it was read";
      return false;
    }
    line_.assign(line);
    lineOffset_ = reader_.LineOffset();
    lineNumber_ = reader_.LineNumber();
    return true;
  }

  bool ReadKey(std::string_view line) {
    if (table_.kind == TableKind::kRuns) {
      RunsRowKey key;
      if (!ReadRunsRow(line, table_.largestDimSize, key)) return false;
      key_ = Parsed{key.index, key.performed, 0, key.side};
      return true;
    }
    RoundsRowKey key;
    if (!ReadRunRoundRow(table_.kind, line, table_.largestDimSize, key)) return false;
    key_ = Parsed{key.index, 0, key.round, 0};
    return true;
  }

  std::size_t folder_;
  const TableScan& table_;
  std::optional<std::size_t> measure_;
  LineReader reader_;
  bool hasLine_ = false;
  // The line read ahead, which is not yet part of the rows below it.
  std::string line_;
  std::uint64_t lineOffset_ = 0;
  std::uint64_t lineNumber_ = 0;
  Parsed key_;

  // From here on, the state of the current run, gathered by Advance.
  bool atEnd_ = true;
  std::uint64_t index_ = 0;
  std::string rows_;
  std::uint64_t offset_ = 0;
  std::uint64_t end_ = 0;
  std::uint64_t firstLine_ = 0;
  std::uint64_t count_ = 0;
  bool inOrder_ = true;
  std::uint64_t performed_ = 0;
  std::uint64_t side_ = 0;
};

RunJoin::RunJoin() = default;
RunJoin::~RunJoin() = default;

// Keeps pointers into `folders` and appends to the cursors, so it is meant to be called once per
// join. A table without stretches gets no cursor and simply counts as holding nothing.
bool RunJoin::Open(const std::vector<FolderTables>& folders, std::string& complaint) {
  for (std::size_t f = 0; f < folders.size(); ++f) {
    folders_.push_back(&folders[f]);
    for (const TableScan* table : {&folders[f].runs, &folders[f].rounds}) {
      for (const Stretch& stretch : table->stretches) {
        cursors_.push_back(std::make_unique<RowsCursor>(f, *table));
        failed_ = !cursors_.back()->Open(stretch, complaint);
        if (failed_) return false;
      }
    }
    for (std::size_t m = 0; m < folders[f].measures.size(); ++m) {
      for (const Stretch& stretch : folders[f].measures[m].stretches) {
        cursors_.push_back(std::make_unique<RowsCursor>(f, folders[f].measures[m], m));
        failed_ = !cursors_.back()->Open(stretch, complaint);
        if (failed_) return false;
      }
    }
  }
  return true;
}

bool RunJoin::Next(JoinedRun& run, std::string& complaint) {
  bool any = false;
  for (const auto& cursor : cursors_) {
    if (cursor->AtEnd()) continue;
    // The smallest index at which a cursor stands is the next run. With cursors at runs 5, 3 and
    // 3, run 3 is joined from the last two, while the first waits.
    if (!any || cursor->Index() < run.index) run.index = cursor->Index();
    any = true;
  }
  if (!any) return false;
  run.held.assign(folders_.size(), HeldRun{});
  for (std::size_t f = 0; f < folders_.size(); ++f) run.held[f].measures.resize(folders_[f]->measures.size());
  std::vector<std::uint64_t> performed(folders_.size(), 0);
  std::vector<std::uint64_t> side(folders_.size(), 0);
  std::vector<std::uint64_t> roundCount(folders_.size(), UINT64_MAX);
  for (const auto& cursor : cursors_) {
    if (cursor->AtEnd() || cursor->Index() != run.index) continue;
    const std::size_t f = cursor->Folder();
    // Two stretches of one table can both hold the run, for example when it was appended again
    // later. failed_ stays false here, which is how Failed() tells this from a reading error.
    if (!cursor->Hand(run.held[f])) {
      complaint = cursor->Table().path + " holds " + (cursor->Table().kind == TableKind::kRuns ? "the row" : "rows") +
                  " of run " + std::to_string(run.index) + " twice (again from line " +
                  std::to_string(cursor->FirstLine()) + ")";
      return false;
    }
    if (cursor->Table().kind == TableKind::kRuns) {
      performed[f] = cursor->Performed();
      side[f] = cursor->Side();
    }
    if (cursor->Table().kind == TableKind::kRounds) roundCount[f] = cursor->RoundCount();
    // Only cursors that stood on this run move on, and only after their counts were taken, since
    // Advance overwrites them.
    failed_ = !cursor->Advance(complaint);
    if (failed_) return false;
  }
  // Judged once all cursors have given their rows, because the measures are checked against the
  // rounds performed and the side from the runs row.
  for (std::size_t f = 0; f < folders_.size(); ++f) {
    HeldRun& held = run.held[f];
    const FolderTables& tables = *folders_[f];
    bool measured = true;
    for (std::size_t m = 0; m < held.measures.size(); ++m) {
      measured = measured && held.measures[m].has &&
                 MeasureRowsComplete(tables.measures[m].kind, held.measures[m].rows, performed[f], side[f],
                                     tables.correlationDistance);
    }
    // Round 0 has a row too: a run that performed 7 rounds needs 8 rows, 0 to 7.
    held.finished = held.hasRow && held.hasRounds && roundCount[f] == performed[f] + 1 && measured;
  }
  return true;
}

}  // namespace quillmere::experiments
