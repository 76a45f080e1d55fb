// SPDX-License-Identifier: MIT
#include "app/save_prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace quillmere::app {
namespace {

// Ties the save dialog to a folder kept in the settings under this key: AskPath starts there and
// stores the chosen path's folder for next time.
const QString kSaveFolderKey = QStringLiteral("window/saveFolder");

}  // namespace

QString DialogSavePrompt::AskPath(QWidget& parent, const SaveAsk& ask) {
  const QString start = QDir(RememberedSaveFolder()).filePath(ask.suggestedName);
  const QString path = QFileDialog::getSaveFileName(&parent, ask.title, start, ask.filter);
  // Cancelling gives an empty path, which must not replace the remembered folder.
  if (!path.isEmpty()) RememberSaveFolder(QFileInfo(path).absolutePath());
  return path;
}

void DialogSavePrompt::Complain(QWidget& parent, const QString& title, const QString& message) {
  QMessageBox::warning(&parent, title, message);
}

QString RememberedSaveFolder() {
  const QString folder = QSettings().value(kSaveFolderKey).toString();
  // The folder may have been deleted since it was stored, so it is checked at each use.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void RememberSaveFolder(const QString& folder) { QSettings().setValue(kSaveFolderKey, folder); }

}  // namespace quillmere::app
