// SPDX-License-Identifier: MIT
#include "app/strategy_text.h"

namespace quillmere::app {

QString TraitsText(int strategy, int dimSize) {
  QString traits(dimSize, QLatin1Char('0'));
  const int code = strategy - 1;  // the traits read as a binary number
  for (int i = 0; i < dimSize; ++i) {
    // Highest bit first: strategy 6 with 4 traits has code 5, giving 0101.
    if ((code >> (dimSize - 1 - i) & 1) != 0) traits[i] = QLatin1Char('1');
  }
  return traits;
}

QString StrategyText(int strategy, int dimSize) {
  return QStringLiteral("Strategy %1, traits %2").arg(strategy).arg(TraitsText(strategy, dimSize));
}

}  // namespace quillmere::app
