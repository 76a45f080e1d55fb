// SPDX-License-Identifier: MIT
#pragma once
// The runner's exit codes, all in one place, and its one way of saying on
// stderr what went wrong: "quillmere-cli: error: WHAT".

#include <ostream>
#include <string_view>

#include "experiments/failure.h"

namespace quillmere::cli {

inline constexpr std::string_view kProgramName = "quillmere-cli";

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;     // a file could not be written (or read)
inline constexpr int kExitUsage = 2;       // bad usage, also a malformed input file
inline constexpr int kExitIncomplete = 3;  // a merge that lacks runs of the sweep (its files are still written)
inline constexpr int kExitBusy = 4;        // an output folder that another process is using

int ExitCodeOf(experiments::FailureKind kind);

// A run stopped by a signal: 128 + its number (130 for SIGINT, 143 for SIGTERM), as shells report it.
int ExitCodeOfSignal(int signal);

// Writes the failure's line on err; returns its exit code.
int Report(std::ostream& err, const experiments::Failure& failure);

}  // namespace quillmere::cli
