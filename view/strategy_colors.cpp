// SPDX-License-Identifier: MIT
#include "view/strategy_colors.h"

namespace quillmere {
namespace {

// HSV to a colour: hue 0..65535 around the circle, saturation and value 0..255.
TColor FromHsv(std::uint32_t hue, std::uint32_t saturation, std::uint32_t value) {
  // A hue of 40503 times 6 is 243018, which is sector 3 with 46410 left as the position within it.
  const std::uint32_t sector = hue * 6 >> 16;
  const std::uint32_t fraction = (hue * 6) & 0xffffu;
  const std::uint32_t p = value * (255 - saturation) / 255;
  const std::uint32_t q = value * (255 - saturation * fraction / 65536) / 255;
  const std::uint32_t t = value * (255 - saturation * (65535 - fraction) / 65536) / 255;
  std::uint32_t r = value;
  std::uint32_t g = t;
  std::uint32_t b = p;
  switch (sector) {
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    case 5: r = value, g = p, b = q; break;
    default: break;
  }
  return b << 16 | g << 8 | r;
}

}  // namespace

TColor GeneratedStrategyColor(int code) {
  static constexpr std::uint32_t kGoldenStep = 40503;  // 65536 / golden ratio
  static constexpr std::uint32_t kValues[3] = {255, 200, 145};
  static constexpr std::uint32_t kSaturations[2] = {255, 150};
  const auto c = static_cast<std::uint32_t>(code);
  // The mask wraps the hue around the circle. Brightness changes with each code and saturation
  // after every three: code 4 has hue 30940, saturation 150 and value 200.
  return FromHsv((c * kGoldenStep) & 0xffffu, kSaturations[c / 3 % 2], kValues[c % 3]);
}

TColor StrategyColor(int N, int DimSize) {
  // The palettes are indexed from 1, so N must lie within 1 to 2^DimSize.
  if (DimSize == 4) return LargePalette[N];
  if (DimSize <= 2) return SmallPalette[N];
  // Codes count from 0, so strategy 1 uses code 0.
  return GeneratedStrategyColor(N - 1);
}

TColor CellColor(const TStrategy& Strategy, int DimSize) {
  return StrategyColor(StrategyNumberOf(Strategy, DimSize), DimSize);
}

}  // namespace quillmere
