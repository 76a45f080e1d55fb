#include "model/world_text.h"

#include <cstdio>

namespace quillmere {
namespace {

// Value of a lowercase hex digit, or -1.
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Shown(int c) {
  if (c >= 0x21 && c <= 0x7e) return std::string("'") + static_cast<char>(c) + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(c) & 0xffu);
  return std::string("byte ") + hex;
}

void SetStrategy(TAgent& agent, int value, int dimSize) {
  agent = TAgent{};
  for (int i = 1; i <= dimSize; ++i) agent.Strategy[i] = static_cast<std::uint8_t>((value >> (dimSize - i)) & 1);
}

WorldTextError ShortLine(int line, int digits) {
  return {line, digits + 1,
          "the line ends after " + std::to_string(digits) + " digits; expected " + std::to_string(kGridSize)};
}

}  // namespace

void WriteWorldText(const Model& model, std::ostream& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line(kGridSize, '0');
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) line[static_cast<std::size_t>(X - 1)] = kDigits[model.StrategyNo(X, Y) - 1];
    out << line << '\n';
  }
}

std::optional<WorldTextError> ReadWorldText(std::istream& in, int dimSize, TWorld& world) {
  const int strategyCount = 1 << dimSize;
  std::streambuf& text = *in.rdbuf();
  constexpr int kEnd = std::char_traits<char>::eof();
  int Y = 1;  // the line being read
  int X = 1;  // the column of the next character
  for (;;) {
    int c = text.sbumpc();
    if (c == kEnd) {
      if (X > 1 && X <= kGridSize) return ShortLine(Y, X - 1);
      const int complete = X > 1 ? Y : Y - 1;
      if (complete == kGridSize) return std::nullopt;
      return WorldTextError{
          complete + 1, 1,
          "the text ends after " + std::to_string(complete) + " lines; expected " + std::to_string(kGridSize)};
    }
    if (c == '\r' && text.sgetc() == '\n') c = text.sbumpc();
    if (Y > kGridSize) return WorldTextError{Y, 1, "more than " + std::to_string(kGridSize) + " lines"};
    if (c == '\n') {
      if (X <= kGridSize) return ShortLine(Y, X - 1);
      ++Y;
      X = 1;
      continue;
    }
    if (X > kGridSize) return WorldTextError{Y, X, "the line is longer than " + std::to_string(kGridSize) + " digits"};
    const int value = HexValue(c);
    if (value < 0) return WorldTextError{Y, X, Shown(c) + " is not a lowercase hex digit"};
    if (value >= strategyCount) {
      return WorldTextError{Y, X,
                            "digit " + Shown(c) + " is beyond the " + std::to_string(strategyCount) +
                                " strategies of DimSize " + std::to_string(dimSize)};
    }
    SetStrategy(world(X, Y), value, dimSize);
    ++X;
  }
}

}  // namespace quillmere
