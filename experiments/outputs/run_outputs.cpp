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
  if (out_.Failed()) failures.push_back(OutputFailure(out_.Failure()));
}

RoundsTableFile::RoundsTableFile(std::string path, CheckedStream& out, int dimSize)
    : path_(std::move(path)), out_(out), dimSize_(dimSize), recorder_([this](const RoundRow& row) {
        std::string text;
        AppendRow(text, RoundsTable(dimSize_), row);
        Write(text);
      }) {}

RoundsTableFile::~RoundsTableFile() {
  if (!finished_ && !working_.empty()) Discard(working_, path_);
}

Status RoundsTableFile::Open() {
  if (path_ != "-") {
    working_ = WorkingPath(path_);
    if (!file_.OpenEmpty(working_)) return Failed();
  }
  Write(HeaderLine(RoundsTable(dimSize_)));
  return {};
}

void RoundsTableFile::Write(std::string_view text) {
  if (path_ == "-") {
    out_.Write(text);
  } else if (!failed_) {
    failed_ = !file_.Append(text);
  }
}

void RoundsTableFile::Finish(const RunResult& /*result*/, std::vector<Failure>& failures) {
  // Standard output is checked with the log.
  if (path_ == "-") return;
  finished_ = true;
  if (!failed_) failed_ = !file_.Close();
  if (failed_) {
    failures.push_back(Failed());
    Discard(working_, path_);
  } else if (std::string failure; !Publish(working_, path_, failure)) {
    failures.push_back(OutputFailure(failure));
  }
}

Failure RoundsTableFile::Failed() const {
  return OutputFailure("cannot write the table of rounds to '" + path_ + "': " + SystemReason(file_.ErrorNumber()));
}

void WorldDump::Finish(const RunResult& result, std::vector<Failure>& failures) {
  if (result.stopReasons & kStopInterrupted) return;
  std::ostringstream text;
  WriteWorldText(model_, text);
  if (path_ == "-") {
    out_.Write(text.str());
  } else if (const int errnum = WriteWholeFile(path_, text.str(), false); errnum != 0) {
    failures.push_back(OutputFailure("cannot write world to '" + path_ + "': " + SystemReason(errnum)));
  }
}

}  // namespace quillmere::experiments
