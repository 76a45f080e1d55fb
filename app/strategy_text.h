// SPDX-License-Identifier: MIT
#pragma once
// How the window names a strategy to the user: its number and its traits in
// use, written first trait first, as the palettes list them.

#include <QString>

namespace quillmere::app {

// The traits of strategy number `strategy` (1..2^dimSize) as 0s and 1s.
QString TraitsText(int strategy, int dimSize);

// "Strategy 6, traits 0101": what a map cell's tooltip says.
QString StrategyText(int strategy, int dimSize);

}  // namespace quillmere::app
