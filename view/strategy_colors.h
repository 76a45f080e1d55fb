// SPDX-License-Identifier: MIT
#pragma once
// The strategy palettes and the colour lookups shared by the map and the
// chart, so that a strategy has the same colour in both.

#include <cstdint>

#include "model/one_based.h"
#include "model/world.h"
#include "view/color.h"

namespace quillmere {

// One or two traits in use (with one trait only entries 1 and 2 occur).
inline constexpr OneBased<TColor, 1, 4> SmallPalette{{{clBlue, clLime, clYellow, clFuchsia}}};

// Four traits in use. Strategy 16 is black, like the cell outlines and the
// cleared map, so its cells show as solid black squares.
inline constexpr OneBased<TColor, 1, 16> LargePalette{{{
    clRed, clFuchsia, clYellow, clWhite,  // 0000 0001 0010 0011
    clSilver, clLime, clAqua, clBlue,     // 0100 0101 0110 0111
    clTeal, clOlive, clPurple, clMaroon,  // 1000 1001 1010 1011
    clGreen, clNavy, clGray, clBlack,     // 1100 1101 1110 1111
}}};

// Every other DimSize (3, 5 to 10): colours generated from the strategy code
// (number - 1). The hue steps by the golden angle from code to code and the
// brightness and saturation cycle, so strategies one trait apart stand well
// apart, no two strategies share a colour, and none is black like the cell
// outlines. Integer arithmetic only: the same bytes everywhere.
TColor GeneratedStrategyColor(int code);

// Colour of strategy number N (1..2^DimSize); DimSize is 1 to 10.
TColor StrategyColor(int N, int DimSize);

// Colour of an agent's trait vector: StrategyColor of its strategy number.
TColor CellColor(const TStrategy& Strategy, int DimSize);

}  // namespace quillmere
