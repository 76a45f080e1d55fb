// SPDX-License-Identifier: MIT
#include "view/fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace quillmere {

void InstallFontSubstitutions() {
  // Japanese Gothic faces: proportional and fixed-pitch.
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {QStringLiteral("IPAPGothic")});
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {QStringLiteral("IPAGothic")});
  // Metric-compatible serif.
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
  // The heaviest sans installed; the weight itself is chosen by the caller.
  QFont::insertSubstitutions(QStringLiteral("Arial Black"), {QStringLiteral("Lato Black"), QStringLiteral("Lato")});
}

}  // namespace quillmere
