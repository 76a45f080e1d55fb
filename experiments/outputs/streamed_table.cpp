// SPDX-License-Identifier: MIT
#include "experiments/outputs/streamed_table.h"

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

StreamedTable::StreamedTable(std::string path, CheckedStream& out, std::string what)
    : path_(std::move(path)), out_(out), what_(std::move(what)) {}

StreamedTable::~StreamedTable() {
  // working_ is empty for standard output and before Open, so there is nothing to remove then.
  if (!finished_ && !working_.empty()) Discard(working_, path_);
}

Status StreamedTable::Open(std::string_view header) {
  if (path_ != "-") {
    working_ = WorkingPath(path_);
    if (!file_.OpenEmpty(working_)) return Failed();
  }
  Write(header);
  return {};
}

void StreamedTable::Write(std::string_view text) {
  if (path_ == "-") {
    out_.Write(text);
  } else if (!failed_) {
    // After a failed append file_ is not used again, neither here nor by a Close in Finish, so
    // Failed reports the error of that append.
    failed_ = !file_.Append(text);
  }
}

void StreamedTable::Finish(bool keep, std::vector<Failure>& failures) {
  if (path_ == "-" || finished_) return;
  finished_ = true;
  // A table whose close fails counts as failed and is never published.
  if (!failed_) failed_ = !file_.Close();
  if (failed_ || !keep) {
    // An abandoned table is discarded without a complaint unless writing it had failed.
    if (failed_) failures.push_back(Failed());
    Discard(working_, path_);
  } else if (std::string failure; !Publish(working_, path_, failure)) {
    failures.push_back(OutputFailure(failure));
  }
}

Failure StreamedTable::Failed() const {
  return OutputFailure("cannot write " + what_ + " to '" + path_ + "': " + SystemReason(file_.ErrorNumber()));
}

}  // namespace quillmere::experiments
