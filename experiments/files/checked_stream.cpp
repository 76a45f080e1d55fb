// SPDX-License-Identifier: MIT
#include "experiments/files/checked_stream.h"

#include <cerrno>

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

void CheckedStream::Write(std::string_view text) {
  if (Failed()) return;
  errno = 0;
  out_ << text;
  out_.flush();
  // A stream that does not say why (no system call failed) is reported as an I/O error.
  if (!out_) errnum_ = errno != 0 ? errno : EIO;
}

std::string CheckedStream::Failure() const { return "cannot write to " + name_ + ": " + SystemReason(errnum_); }

}  // namespace quillmere::experiments
