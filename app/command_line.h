// SPDX-License-Identifier: MIT
#pragma once
// The window reads no command line, but for two questions answered without
// opening it, and so without a display: --help (-h) and --version.

#include <optional>
#include <ostream>

namespace quillmere::app {

// After printing the usage or the version that an argument asks for, the
// exit code (1 when standard output cannot be written); nothing when the
// window is to open, every other argument being ignored.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace quillmere::app
