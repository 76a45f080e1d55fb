// SPDX-License-Identifier: MIT
#pragma once
// Asks where to save, and tells when a save failed. The window asks through
// the platform's standard file dialog, starting in the folder of the last
// save (remembered between sessions), and complains in a message box; tests
// answer in its place.

#include <QString>
#include <QWidget>

namespace quillmere::app {

struct SaveAsk {
  QString title;          // "Save map"
  QString suggestedName;  // "quillmere-map.png"
  QString filter;         // "PNG images (*.png)"
};

class SavePrompt {
 public:
  virtual ~SavePrompt() = default;
  // The chosen path, or empty when the user cancelled.
  virtual QString AskPath(QWidget& parent, const SaveAsk& ask) = 0;
  virtual void Complain(QWidget& parent, const QString& title, const QString& message) = 0;
};

class DialogSavePrompt final : public SavePrompt {
 public:
  QString AskPath(QWidget& parent, const SaveAsk& ask) override;
  void Complain(QWidget& parent, const QString& title, const QString& message) override;
};

// The folder the file dialog opens in: the last one saved to, else the home folder.
QString RememberedSaveFolder();
void RememberSaveFolder(const QString& folder);

}  // namespace quillmere::app
