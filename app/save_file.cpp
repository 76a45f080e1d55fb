// SPDX-License-Identifier: MIT
#include "app/save_file.h"

#include <QSaveFile>

namespace quillmere::app {

// Opens, fills and commits in turn, and the first step to fail ends the save with its reason.
QString SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (!write(file)) {
    const QString reason = file.errorString();
    file.cancelWriting();
    // An empty result would read as success, so a failure without a reason gets this text.
    return reason.isEmpty() || reason == QStringLiteral("Unknown error")
               ? QStringLiteral("the data could not be written")
               : reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace quillmere::app
