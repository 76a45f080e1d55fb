// SPDX-License-Identifier: MIT
#include "app/run_pace.h"

#include <QSettings>
#include <QString>

namespace quillmere::app {
namespace {

// Finds a pace's table entry and keeps the choice in QSettings as the entry's key text, so a
// stored choice does not depend on the order of the enum.
constexpr auto kPaceKey = "window/pace";

}  // namespace

const PaceName& NameOf(RunPace pace) {
  for (const PaceName& name : kPaceNames) {
    if (name.pace == pace) return name;
  }
  // Reached only by a value outside the enum's three names, as each of those has an entry.
  return kPaceNames.front();
}

RunPace RememberedPace() {
  const QString key = QSettings().value(kPaceKey).toString();
  for (const PaceName& name : kPaceNames) {
    if (key == QLatin1String(name.key.data(), static_cast<qsizetype>(name.key.size()))) return name.pace;
  }
  return kDefaultPace;
}

void RememberPace(RunPace pace) {
  const std::string_view key = NameOf(pace).key;
  QSettings().setValue(kPaceKey, QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
}

}  // namespace quillmere::app
