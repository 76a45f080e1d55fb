/*
 * Joins the finished runs of one or more folders into a new pair of tables, streaming them so that
 * the inputs are never held whole. WriteSortedTables opens both outputs, then takes runs one at a
 * time from a RunJoin, picks the folder that finished each, and adds its rows through buffers that
 * reach the file in chunks. SortFolderTables does the same for a single folder into temporary
 * files and renames them over the originals. The complaint string also steers control: text in it
 * after a step means stop, so it must be empty on entry.
 */
#include "experiments/sorted_tables.h"

#include <cstdio>

#include "experiments/append_file.h"
#include "experiments/file_output.h"

namespace quillmere::experiments {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Text for an AppendFile, handed on in large chunks.
class ChunkedFile {
 public:
  bool Open(const std::string& path, const std::string& header) {
    text_ = header;
    return file_.OpenEmpty(path);
  }
  // Below kChunk the text is only held and true is returned, so a write error may show at a later
  // Add or at Finish.
  bool Add(const std::string& text) {
    text_ += text;
    return text_.size() < kChunk || Flush();
  }
  bool Finish() { return Flush() && file_.Sync() && file_.Close(); }
  const std::string& Failure() const { return file_.Failure(); }

 private:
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
  int found = -1;
  for (std::size_t f = 0; f < run.held.size(); ++f) {
    if (!run.held[f].finished) continue;
    // A second finished copy gives -1 just as no copy does; the caller tells them apart by the
    // complaint, which it must test first.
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

Sorted WriteSortedTables(const std::vector<FolderTables>& folders, const std::string& runsPath,
                         const std::string& roundsPath, std::uint64_t& written, std::string& complaint) {
  written = 0;
  ChunkedFile runs;
  ChunkedFile rounds;
  // Every folder is of the same plan, so of the same columns.
  const int largestDimSize = folders.front().runs.largestDimSize;
  if (!runs.Open(runsPath, HeaderOf(TableKind::kRuns, largestDimSize)) ||
      !rounds.Open(roundsPath, HeaderOf(TableKind::kRounds, largestDimSize))) {
    complaint = runs.Failure() + rounds.Failure();
    return Sorted::kFailed;
  }
  RunJoin join;
  if (!join.Open(folders, complaint)) return Sorted::kFailed;
  for (JoinedRun run; join.Next(run, complaint);) {
    const int f = FinishedIn(run, folders, complaint);
    if (!complaint.empty()) return Sorted::kRefused;
    // Runs that no folder finished are left out and not counted.
    if (f < 0) continue;
    const HeldRun& held = run.held[static_cast<std::size_t>(f)];
    if (!rounds.Add(held.rounds) || !runs.Add(held.row)) {
      complaint = rounds.Failure() + runs.Failure();
      return Sorted::kFailed;
    }
    ++written;
  }
  // The join stops with a complaint on a run held twice, or when the system fails.
  if (!complaint.empty()) return join.Failed() ? Sorted::kFailed : Sorted::kRefused;
  if (rounds.Finish() && runs.Finish()) return Sorted::kWritten;
  complaint = rounds.Failure() + runs.Failure();
  return Sorted::kFailed;
}

Sorted SortFolderTables(const FolderTables& tables, std::string& complaint) {
  const std::string runsTemporary = tables.runs.path + ".tmp";
  const std::string roundsTemporary = tables.rounds.path + ".tmp";
  std::uint64_t written = 0;
  Sorted sorted = WriteSortedTables({tables}, runsTemporary, roundsTemporary, written, complaint);
  // The runs table is replaced only if the rounds table was.
  if (sorted == Sorted::kWritten && !(RenameOver(roundsTemporary, tables.rounds.path, complaint) &&
                                      RenameOver(runsTemporary, tables.runs.path, complaint))) {
    sorted = Sorted::kFailed;
  }
  if (sorted != Sorted::kWritten) {
    // After a failed second rename the rounds temporary is already gone; removing a missing name
    // does no harm here, as the result is ignored.
    std::remove(runsTemporary.c_str());
    std::remove(roundsTemporary.c_str());
  }
  return sorted;
}

}  // namespace quillmere::experiments
