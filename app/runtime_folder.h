// SPDX-License-Identifier: MIT
#pragma once
// Where XDG_RUNTIME_DIR is unset (a container, a session started without a
// login manager), the GUI library falls back to a private folder of its own
// and says so on stderr at every start. The window provides that same folder
// beforehand, made as the library would make it, and names it in the
// environment, so that the start says nothing and nothing else changes.

namespace quillmere::app {

// Call before the QApplication is made; does nothing where XDG_RUNTIME_DIR is set.
void ProvideRuntimeFolder();

}  // namespace quillmere::app
