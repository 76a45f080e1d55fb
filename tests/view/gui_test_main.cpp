// SPDX-License-Identifier: MIT
// Test main for everything that draws text: fonts need a GUI application,
// and tests need no screen.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>

#include "view/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  quillmere::InstallFontSubstitutions();
  return RUN_ALL_TESTS();
}
