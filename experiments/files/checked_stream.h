// SPDX-License-Identifier: MIT
#pragma once
// Text for a stream that can fail, such as standard output on a full disk:
// every piece is flushed at once, so that the first failure is caught while
// the system's reason for it is still known.

#include <ostream>
#include <string>
#include <string_view>

namespace quillmere::experiments {

class CheckedStream {
 public:
  // `name` says what the stream is in a complaint ("standard output").
  CheckedStream(std::ostream& out, std::string name) : out_(out), name_(std::move(name)) {}

  // Does nothing once the stream has failed.
  void Write(std::string_view text);

  bool Failed() const { return errnum_ != 0; }
  // "cannot write to standard output: REASON"
  std::string Failure() const;

 private:
  std::ostream& out_;
  std::string name_;
  int errnum_ = 0;
};

}  // namespace quillmere::experiments
