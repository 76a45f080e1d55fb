// SPDX-License-Identifier: MIT
#include "cli/exit_codes.h"

#include "experiments/files/escaped_text.h"

namespace quillmere::cli {

int ExitCodeOf(experiments::FailureKind kind) {
  switch (kind) {
    case experiments::FailureKind::kWrite: return kExitIoError;
    case experiments::FailureKind::kUsage: return kExitUsage;
    case experiments::FailureKind::kIncomplete: return kExitIncomplete;
    case experiments::FailureKind::kBusy: return kExitBusy;
  }
  // The switch has no default, so compilers can warn about a kind left out; an unlisted value
  // counts as an I/O error.
  return kExitIoError;
}

int ExitCodeOfSignal(int signal) { return 128 + signal; }

int Report(std::ostream& err, const experiments::Failure& failure) {
  // Names and values from outside may hold line breaks or terminal escapes.
  err << kProgramName << ": error: " << experiments::Escaped(failure.message) << '\n';
  return ExitCodeOf(failure.kind);
}

}  // namespace quillmere::cli
