#include "view/strategy_colors.h"

namespace quillmere {

TColor StrategyColor(std::uint8_t N, std::uint8_t DimSize) { return DimSize == 4 ? LargePalette[N] : SmallPalette[N]; }

TColor CellColor(const TStrategy& Strategy, std::uint8_t DimSize) {
  return StrategyColor(static_cast<std::uint8_t>(StrategyNumberOf(Strategy, DimSize)), DimSize);
}

}  // namespace quillmere
