// SPDX-License-Identifier: MIT
#include "experiments/build_info.h"

namespace quillmere::experiments {

// Joins the version and revision strings, fixed by macros when the program is built, into one
// line.
std::string ProgramVersion() { return QUILLMERE_VERSION; }

std::string SourceRevision() { return QUILLMERE_REVISION; }

std::string VersionLine() { return "quillmere " + ProgramVersion() + " (revision " + SourceRevision() + ")"; }

}  // namespace quillmere::experiments
