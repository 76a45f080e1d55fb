// SPDX-License-Identifier: MIT
#pragma once
// Writes a file whole or not at all: into a temporary file beside it, which
// replaces the name only once everything has been written, so a failed save
// never leaves half a picture or log where a good one was.

#include <functional>

#include <QIODevice>
#include <QString>

namespace quillmere::app {

// `write` fills the device and says whether it could. Returns an empty
// string on success, else the system's reason.
QString SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace quillmere::app
