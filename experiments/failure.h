// SPDX-License-Identifier: MIT
#pragma once
// The one way failures travel in the experiments library and the runner: a
// Status that is fine or holds a Failure, one line saying what went wrong
// and what kind of failure it is. The front-end reports it under its own
// name and turns the kind into its exit code (cli/exit_codes.h).

#include <optional>
#include <string>
#include <utility>

namespace quillmere::experiments {

enum class FailureKind {
  kWrite,       // a file or stream could not be written or read
  kUsage,       // the request cannot be made: its options or input files are wrong
  kIncomplete,  // done, but part of what was asked for is missing
  kBusy,        // another process is using the output folder
};

struct Failure {
  FailureKind kind = FailureKind::kWrite;
  std::string message;  // one line, without the program's name or a newline
};

inline Failure WriteFailure(std::string message) { return {FailureKind::kWrite, std::move(message)}; }
inline Failure UsageFailure(std::string message) { return {FailureKind::kUsage, std::move(message)}; }
// A file of a run's outputs that could not be written, said after the run.
inline Failure OutputFailure(std::string message) { return WriteFailure(std::move(message)); }

class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure is a status

  bool Ok() const { return !failure_; }
  const Failure& Why() const { return *failure_; }  // only when !Ok()

 private:
  std::optional<Failure> failure_;
};

}  // namespace quillmere::experiments
