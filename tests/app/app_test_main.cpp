// SPDX-License-Identifier: MIT
// Test main for the window: a widget application off screen, with the font
// stand-ins and the style that the program installs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include "app/layout_look.h"
#include "view/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // Remembered choices go to a folder of this run, never the user's own.
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Tests close windows on purpose; the process carries on with the next test.
  QApplication::setQuitOnLastWindowClosed(false);
  quillmere::InstallFontSubstitutions();
  quillmere::app::UseClassicStyle();
  return RUN_ALL_TESTS();
}
