// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "model/initial_population.h"
#include "model/world_text.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere {
namespace {

// 50 lines of 50 digits; the digit at (X, Y) is ((X + 3Y) mod `strategies`).
std::string PatternText(int strategies) {
  // One character per strategy, so `strategies` can be at most 16.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  // The factor 3 makes the pattern differ when X and Y are swapped: with 4 strategies, (2, 1)
  // holds 5 mod 4 = 1 but (1, 2) holds 7 mod 4 = 3.
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) text += kDigits[(X + 3 * Y) % strategies];
    text += '\n';
  }
  return text;
}

// Reads from a string in place of a file; std::nullopt means the text was accepted.
std::optional<WorldTextError> Read(const std::string& text, int dimSize, TWorld& world) {
  std::istringstream in(text);
  return ReadWorldText(in, dimSize, world);
}

TEST(WorldText, ReadingWhatWasWrittenGivesTheSamePopulation) {
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    auto model = std::make_unique<Model>();
    model->World = TWorld(kGridSize);
    model->Random.Seed(99);
    DrawPopulation(*model, InitialDist::Threshold(0.5));
    // This comes before the writing and before model->DimSize is used below, since the digits and
    // the reader's limit both depend on the DimSize.
    SetUpStrategySpaceOf(*model, scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)]);
    std::ostringstream written;
    WriteWorldText(*model, written);

    auto read = std::make_unique<Model>();
    ASSERT_EQ(Read(written.str(), model->DimSize, read->World), std::nullopt);
    // The second model needs the same strategy space before its StrategyNo can be compared with
    // the first one's.
    SetUpStrategySpaceOf(*read, scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)]);
    for (int X = 1; X <= kGridSize; ++X) {
      for (int Y = 1; Y <= kGridSize; ++Y) ASSERT_EQ(read->StrategyNo(X, Y), model->StrategyNo(X, Y)) << X << ',' << Y;
    }
  }
}

TEST(WorldText, BlankLinesAfterThePopulationAreNotPartOfIt) {
  // PatternText already ends its last line, so these endings add one blank line, three, and one
  // that holds just a carriage return. A digit after such lines is still a fault, as
  // digitsAfterBlankLines below shows.
  for (const std::string ending : {"\n", "\n\n\n", "\r\n"}) {
    auto world = std::make_unique<TWorld>(kGridSize);
    ASSERT_EQ(Read(PatternText(4) + ending, 2, *world), std::nullopt) << ending.size();
    auto plain = std::make_unique<TWorld>(kGridSize);
    ASSERT_EQ(Read(PatternText(4), 2, *plain), std::nullopt);
    for (int Y = 1; Y <= kGridSize; ++Y) {
      for (int X = 1; X <= kGridSize; ++X) {
        ASSERT_EQ(StrategyNumberOf((*world)(X, Y).Strategy, 2), StrategyNumberOf((*plain)(X, Y).Strategy, 2));
      }
    }
  }
}

TEST(WorldText, DigitsAreRowsFromTheTopColumnsFromTheLeftTraitsAboveDimSizeZero) {
  // The pattern uses digits 0 to 3, but the text is read at DimSize 4, where 'b' and '6' are valid
  // too.
  std::string text = PatternText(4);
  text[0] = 'b';       // (1, 1)
  text[51 + 4] = '6';  // (5, 2)
  auto world = std::make_unique<TWorld>(kGridSize);
  // Traits and score are set to values the file does not hold, so anything the reader fails to
  // overwrite shows up in the checks below.
  for (int i = 1; i <= kTraitSlots; ++i) (*world)(1, 1).Strategy[i] = 1;
  (*world)(1, 1).Score = 2.5;
  ASSERT_EQ(Read(text, 4, *world), std::nullopt);
  const TAgent& corner = (*world)(1, 1);
  // Strategy numbers start at 1, so digit 0xb = 11 is strategy 12.
  EXPECT_EQ(StrategyNumberOf(corner.Strategy, 4), 12);
  EXPECT_EQ(corner.Strategy[1], 1);  // 0xb = 1011, first trait most significant
  EXPECT_EQ(corner.Strategy[2], 0);
  // DimSize 4 uses traits 1 to 4; the slots above it were set to 1 and must come back as 0.
  for (int i = 5; i <= kTraitSlots; ++i) EXPECT_EQ(corner.Strategy[i], 0) << i;
  EXPECT_EQ(corner.Score, 0.0);
  // Index 51 + 4 is the fifth character of the second line, so X is the column and Y the row;
  // digit 6 is strategy 7.
  EXPECT_EQ(StrategyNumberOf((*world)(5, 2).Strategy, 4), 7);
  EXPECT_EQ(StrategyNumberOf((*world)(50, 50).Strategy, 4), (50 + 150) % 4 + 1);
}

TEST(WorldText, AcceptsCrLfLineEndsAndALastLineWithoutNewline) {
  std::string crlf;
  for (char c : PatternText(2)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string unterminated = PatternText(2);
  unterminated.pop_back();
  auto world = std::make_unique<TWorld>(kGridSize);
  EXPECT_EQ(Read(crlf, 1, *world), std::nullopt);
  EXPECT_EQ(Read(unterminated, 1, *world), std::nullopt);
}

// A text that must be refused, with the place the reader has to report. `line` and `column` count
// from 1, and `says` is a part of the message, not the whole of it.
struct Malformed {
  std::string name;
  std::string text;
  int dimSize;
  int line;
  int column;
  std::string says;
};

// GoogleTest calls this to show a failing parameter by its name instead of its raw bytes.
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

// Replaces `length` characters from `at`, counted from 0; an empty `by` deletes them.
std::string Replaced(std::string text, std::size_t at, const std::string& by, std::size_t length = 1) {
  return text.replace(at, length, by);
}

class MalformedWorldText : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedWorldText, IsRejectedAtTheLineAndColumnOfTheFault) {
  auto world = std::make_unique<TWorld>(kGridSize);
  const auto error = Read(GetParam().text, GetParam().dimSize, *world);
  // An assertion that ends the test, because the lines below dereference `error`.
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line, GetParam().line);
  EXPECT_EQ(error->column, GetParam().column);
  EXPECT_NE(error->message.find(GetParam().says), std::string::npos) << error->message;
}

// Valid at DimSize 2, whose four strategies are the digits 0 to 3, so a case fails there just for
// the change made to it.
const std::string kGood = PatternText(4);
constexpr std::size_t kLine = 51;  // characters per line with its newline

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWorldText,
    ::testing::Values(Malformed{"empty", "", 2, 1, 1, "ends after 0 lines"},
                      Malformed{"fortyNineLines", kGood.substr(0, 49 * kLine), 2, 50, 1, "ends after 49 lines"},
                      Malformed{"fiftyOneLines", kGood + kGood.substr(0, kLine), 2, 51, 1, "more than 50 lines"},
                      Malformed{"digitsAfterBlankLines", kGood + "\n\n0", 2, 53, 1, "more than 50 lines"},
                      Malformed{"shortLine", Replaced(kGood, 3 * kLine + 10, ""), 2, 4, 50, "ends after 49 digits"},
                      Malformed{"emptyLine", Replaced(kGood, 7 * kLine, "", kLine - 1), 2, 8, 1, "ends after 0 digits"},
                      Malformed{"shortLastLineUnterminated", kGood.substr(0, 49 * kLine + 20), 2, 50, 21,
                                "ends after 20 digits"},
                      Malformed{"longLine", Replaced(kGood, 5 * kLine + 50, "0\n"), 2, 6, 51, "longer than 50 digits"},
                      Malformed{"upperCaseDigit", Replaced(PatternText(16), 2 * kLine + 9, "A"), 4, 3, 10,
                                "'A' is not a lowercase hex"},
                      Malformed{"letterBeyondHex", Replaced(kGood, 12, "g"), 2, 1, 13, "'g' is not a lowercase hex"},
                      Malformed{"blank", Replaced(kGood, 49 * kLine + 49, " "), 2, 50, 50, "byte 0x20 is not"},
                      Malformed{"nulByte", Replaced(kGood, 30, std::string(1, '\0')), 2, 1, 31, "byte 0x00"},
                      Malformed{"loneCarriageReturn", Replaced(kGood, kLine + 50, "\r"), 2, 2, 51, "longer than 50"},
                      Malformed{"digitBeyondDimSize2", Replaced(kGood, 4 * kLine + 3, "4"), 2, 5, 4,
                                "beyond the 4 strategies of DimSize 2"},
                      Malformed{"digitBeyondDimSize1", kGood, 1, 1, 3, "'2' is beyond the 2 strategies of DimSize 1"},
                      Malformed{"fBeyondDimSize2", Replaced(kGood, 0, "f"), 2, 1, 1, "beyond the 4 strategies"}),
    [](const ::testing::TestParamInfo<Malformed>& param) { return param.param.name; });

}  // namespace
}  // namespace quillmere
