// SPDX-License-Identifier: MIT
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

WorldTextError ShortLine(int line, int digits, int side) {
  return {line, digits + 1,
          "the line ends after " + std::to_string(digits) + " digits; expected " + std::to_string(side)};
}

// Reads the text one character at a time against a known side.
class Reader {
 public:
  Reader(int dimSize, int side, TWorld& world) : dimSize_(dimSize), side_(side), world_(world) {}

  // `c` is a character, or '\n' for a line end (CRLF already joined).
  std::optional<WorldTextError> Take(int c) {
    if (Y_ > side_) {
      // Blank lines after the population, as editors may leave, hold nothing.
      if (c == '\n') {
        ++Y_;
        return std::nullopt;
      }
      return WorldTextError{Y_, 1, "more than " + std::to_string(side_) + " lines"};
    }
    if (c == '\n') {
      if (X_ <= side_) return ShortLine(Y_, X_ - 1, side_);
      ++Y_;
      X_ = 1;
      return std::nullopt;
    }
    if (X_ > side_) {
      return WorldTextError{Y_, X_, "the line is longer than " + std::to_string(side_) + " digits"};
    }
    const int value = HexValue(c);
    if (value < 0) return WorldTextError{Y_, X_, Shown(c) + " is not a lowercase hex digit"};
    const int strategyCount = 1 << dimSize_;
    if (value >= strategyCount) {
      return WorldTextError{Y_, X_,
                            "digit " + Shown(c) + " is beyond the " + std::to_string(strategyCount) +
                                " strategies of DimSize " + std::to_string(dimSize_)};
    }
    SetStrategy(world_(X_, Y_), value, dimSize_);
    ++X_;
    return std::nullopt;
  }

  std::optional<WorldTextError> End() const {
    if (Y_ > side_) return std::nullopt;  // every line complete
    if (X_ > 1 && X_ <= side_) return ShortLine(Y_, X_ - 1, side_);
    const int complete = X_ > 1 ? Y_ : Y_ - 1;
    if (complete == side_) return std::nullopt;
    return WorldTextError{
        complete + 1, 1,
        "the text ends after " + std::to_string(complete) + " lines; expected " + std::to_string(side_)};
  }

 private:
  int dimSize_;
  int side_;
  TWorld& world_;
  int Y_ = 1;  // the line being read
  int X_ = 1;  // the column of the next character
};

constexpr int kEnd = std::char_traits<char>::eof();

// The next character, with a CRLF line end read as '\n'.
int Next(std::streambuf& text) {
  const int c = text.sbumpc();
  if (c == '\r' && text.sgetc() == '\n') return text.sbumpc();
  return c;
}

}  // namespace

void WriteWorldText(const Model& model, std::ostream& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const int side = model.World.Side();
  std::string line(static_cast<std::size_t>(side), '0');
  for (int Y = 1; Y <= side; ++Y) {
    for (int X = 1; X <= side; ++X) line[static_cast<std::size_t>(X - 1)] = kDigits[model.StrategyNo(X, Y) - 1];
    out << line << '\n';
  }
}

std::optional<WorldTextError> ReadWorldText(std::istream& in, int dimSize, TWorld& world, int side) {
  std::streambuf& text = *in.rdbuf();
  // The first line, which gives the side unless it is given; no longer than
  // the largest side allows, so any input is read in bounded time.
  std::string first;
  int c = Next(text);
  for (; c != kEnd && c != '\n' && first.size() <= static_cast<std::size_t>(kMaxSide); c = Next(text)) {
    first += static_cast<char>(c);
  }
  if (side == 0) {
    const auto digits = static_cast<int>(first.size());
    if (digits == 0 && c == kEnd) return WorldTextError{1, 1, "the text ends after 0 lines; expected a population"};
    if (digits > kMaxSide) {
      return WorldTextError{1, kMaxSide + 1, "the line is longer than " + std::to_string(kMaxSide) + " digits"};
    }
    if (digits < kMinSide) {
      return WorldTextError{1, digits + 1,
                            "the line ends after " + std::to_string(digits) + " digits; a population's lines have " +
                                std::to_string(kMinSide) + " to " + std::to_string(kMaxSide)};
    }
    side = digits;
  }
  if (world.Side() != side) world = TWorld(side);
  Reader reader(dimSize, side, world);
  for (const char digit : first) {
    if (auto error = reader.Take(static_cast<unsigned char>(digit))) return error;
  }
  for (; c != kEnd; c = Next(text)) {
    if (auto error = reader.Take(c)) return error;
  }
  return reader.End();
}

}  // namespace quillmere
