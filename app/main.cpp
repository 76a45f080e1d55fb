// SPDX-License-Identifier: MIT
// Start-up: the application object, the one window, the event loop until the
// window closes; --help and --version answered before any of it.

#include <QApplication>
#include <QIcon>
#include <iostream>

#include "app/command_line.h"
#include "app/layout_look.h"
#include "app/morvelin.h"
#include "view/fonts.h"

int main(int argc, char* argv[]) {
  if (const auto exitCode = quillmere::app::AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *exitCode;
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quillmere"));
  QApplication::setApplicationName(QStringLiteral("Quillmere"));
  QApplication::setDesktopFileName(QStringLiteral("quillmere"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
  quillmere::InstallFontSubstitutions();
  quillmere::app::UseClassicStyle();

  quillmere::app::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
