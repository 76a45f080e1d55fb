// SPDX-License-Identifier: MIT
#pragma once
// The classic desktop fonts that the layout names are not on a Debian
// desktop; these substitutions map each to the closest installed face. Call
// once after the application object exists and before any widget is made.

namespace quillmere {

void InstallFontSubstitutions();

}  // namespace quillmere
