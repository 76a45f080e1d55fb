// SPDX-License-Identifier: MIT
#include "app/pace_menu.h"

#include <QActionGroup>
#include <QString>

namespace quillmere::app {

// Builds one checkable action for each entry of kPaceNames, named by the entry's key, and ActionOf
// finds it again by that name.
PaceMenu::PaceMenu(RunPace current, std::function<void(RunPace)> chosen, QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("PaceMenu"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (const PaceName& name : kPaceNames) {
    QAction* action = addAction(QString::fromLatin1(name.label.data(), static_cast<qsizetype>(name.label.size())));
    action->setObjectName(QString::fromLatin1(name.key.data(), static_cast<qsizetype>(name.key.size())));
    action->setCheckable(true);
    group->addAction(action);
    // triggered follows a user's pick but not setChecked, so Check moves the mark without calling
    // chosen.
    connect(action, &QAction::triggered, this, [chosen, pace = name.pace] { chosen(pace); });
  }
  Check(current);
}

void PaceMenu::Check(RunPace pace) { ActionOf(pace).setChecked(true); }

QAction& PaceMenu::ActionOf(RunPace pace) {
  const std::string_view key = NameOf(pace).key;
  // Dereferenced untested: NameOf returns an entry of the table, and each entry has its action.
  return *findChild<QAction*>(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
}

}  // namespace quillmere::app
