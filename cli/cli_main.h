#pragma once
// The headless runner: parses the command line and runs the chosen command.
// Exit codes: 0 success, 1 a file could not be written, 2 bad usage.

#include <ostream>

namespace quillmere::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
