// SPDX-License-Identifier: MIT
#pragma once
// Which program made a file: the version and the source revision of this
// build (`git describe` when it was configured; "unknown" outside a checkout).
// Sweep plans and checkpoints record it as information for people: resume
// and merge show it and never require it to match.

#include <string>

namespace quillmere::experiments {

std::string ProgramVersion();  // "0.1.0"
std::string SourceRevision();  // "v0.1.0-42-gabc1234", or "unknown"

// The one line that says both: "quillmere 0.1.0 (revision abc1234)".
std::string VersionLine();

}  // namespace quillmere::experiments
