// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_outputs.h"

#include <sstream>

#include "experiments/files/file_output.h"
#include "experiments/tables/table_schema.h"
#include "model/world_text.h"

namespace quillmere::experiments {

void StreamLog::Append(std::string_view line) {
  std::string text(line);
  text += '\n';
  out_.Write(text);
}

void StreamLog::Finish(const RunResult& /*result*/, std::vector<Failure>& failures) {
  // Append does not look at the outcome of its writes; a failure stays recorded in the stream and
  // is reported once, here.
  if (out_.Failed()) failures.push_back(OutputFailure(out_.Failure()));
}

RoundsTableFile::RoundsTableFile(std::string path, CheckedStream& out, int dimSize,
                                 const std::vector<const SettingAxis*>& changed)
    : table_(std::move(path), out, "the table of rounds"),
      columns_(RoundsTable(dimSize, changed)),
      recorder_([this](const RoundRow& row) {
        // Called by the recorder for each row it makes. The lambda holds `this`, which stays valid
        // because the deleted copy of StreamedTable keeps this object from being copied or moved.
        std::string text;
        AppendRow(text, columns_, row);
        table_.Write(text);
      }) {}

Status RoundsTableFile::Open() { return table_.Open(HeaderLine(columns_)); }

void RoundsTableFile::Finish(const RunResult& /*result*/, std::vector<Failure>& failures) {
  table_.Finish(true, failures);
}

void WorldDump::Finish(const RunResult& result, std::vector<Failure>& failures) {
  // stopReasons is a set of bits, so an interruption counts even when other reasons are set with
  // it.
  if (result.stopReasons & kStopInterrupted) return;
  std::ostringstream text;
  WriteWorldText(model_, text);
  if (path_ == "-") {
    // A failure on the stream is not added to `failures` here; it stays in the stream's own state.
    out_.Write(text.str());
  } else if (const int errnum = WriteWholeFile(path_, text.str(), false); errnum != 0) {
    failures.push_back(OutputFailure("cannot write world to '" + path_ + "': " + SystemReason(errnum)));
  }
}

}  // namespace quillmere::experiments
