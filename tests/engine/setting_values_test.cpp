// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "model/settings.h"

namespace quillmere {
namespace {

// What a text parses to, as the text that value writes back, or the refusal's line.
std::string ParsedAs(const std::string& setting, const std::string& text) {
  // The text goes to the parser of the named setting, and whatever that parser stored is turned
  // back into text, so a case can compare plain strings whether the input was taken or refused.
  std::optional<SettingError> error;
  std::string value;
  if (setting == "pmutation") {
    // Starts outside 0 to 1, so a parse that reported success without storing p could not pass for
    // a parsed 0 or 1.
    double p = -1.0;
    error = ParsePMutation(text, p);
    // The probability borrows the threshold form of InitialDist just to be written out; it is not
    // used as a distribution here.
    value = InitialDistText(InitialDist::Threshold(p));  // the shortest decimal of the double
  } else if (setting == "dimsize") {
    // Starts at 0, which is below the accepted range and so cannot be mistaken for an accepted
    // size.
    int d = 0;
    error = ParseDimSize(text, d);
    value = std::to_string(d);
  } else if (setting == "initial-dist") {
    InitialDist dist;
    error = ParseInitialDist(text, dist);
    value = InitialDistText(dist);
  } else {
    // This branch takes whatever name is left, so a misspelt setting in a case would be parsed as
    // a distance.
    DistancePar distance;
    error = ParseDistancePar(text, distance);
    value = DistanceParText(distance);
  }
  // The value was formed even when the parser refused; it is dropped here in favour of the
  // refusal's line.
  return error ? error->Line() : value;
}

struct ParseCase {
  std::string setting;
  std::string text;
  std::string expected;  // the value written back, or the refusal's whole line
};

// GoogleTest finds this by argument-dependent lookup and prints the setting and text of a failing
// case instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.setting << " '" << c.text << "'"; }

class SettingText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingText, ParsesToTheValueOrRefusesInOneLineNamingTheSetting) {
  const ParseCase& c = GetParam();
  const std::string result = ParsedAs(c.setting, c.text);
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(result.find('\n'), std::string::npos);
}

// These four are the tails of refusals. A case puts the setting and the quoted text in front, as
// in "pmutation: '1.5' " followed by this one.
const std::string kNotProbability = "is not a probability from 0 to 1, written as a decimal (such as 0.05)";
const std::string kNotDimSize = "is not a whole number of traits from 1 to 10";
const std::string kNotInitialDist =
    "is not a trait threshold from 0 to 1 (such as 0.4) or shares of the trait pairs 11:10:01:00 in eighths that sum "
    "to 8 (such as 3:1:1:3)";
const std::string kNotDistance = "is not nb or a whole exponent from 0 to 8";

// Some cases pin which rule speaks. "3:1:1:1" is well formed but sums to 6, so it is refused for
// its sum; "9:0:0:0" sums to 9 and also has a share above 8, and the refusal names the share. "-0"
// comes back as "0", without its sign. "2.5" as a distance gets the extra reason about real
// exponents, while "9" and "-1" do not.
INSTANTIATE_TEST_SUITE_P(
    GoodAndBad, SettingText,
    ::testing::Values(
        ParseCase{"pmutation", "0.1", "0.1"}, ParseCase{"pmutation", "0", "0"}, ParseCase{"pmutation", "1", "1"},
        ParseCase{"pmutation", "0.05", "0.05"}, ParseCase{"pmutation", "-0", "0"},
        ParseCase{"pmutation", "1.5", "pmutation: '1.5' " + kNotProbability},
        ParseCase{"pmutation", "-0.1", "pmutation: '-0.1' " + kNotProbability},
        ParseCase{"pmutation", "nan", "pmutation: 'nan' " + kNotProbability},
        ParseCase{"pmutation", "0.5x", "pmutation: '0.5x' " + kNotProbability},
        ParseCase{"pmutation", "", "pmutation: '' " + kNotProbability}, ParseCase{"dimsize", "1", "1"},
        ParseCase{"dimsize", "3", "3"}, ParseCase{"dimsize", "10", "10"},
        ParseCase{"dimsize", "0", "dimsize: '0' " + kNotDimSize},
        ParseCase{"dimsize", "11", "dimsize: '11' " + kNotDimSize},
        ParseCase{"dimsize", "2.0", "dimsize: '2.0' " + kNotDimSize},
        ParseCase{"dimsize", "-1", "dimsize: '-1' " + kNotDimSize}, ParseCase{"initial-dist", "0.4", "0.4"},
        ParseCase{"initial-dist", "0", "0"}, ParseCase{"initial-dist", "1", "1"},
        ParseCase{"initial-dist", "0.3", "0.3"}, ParseCase{"initial-dist", "3:1:1:3", "3:1:1:3"},
        ParseCase{"initial-dist", "8:0:0:0", "8:0:0:0"}, ParseCase{"initial-dist", "2:2:2:2", "2:2:2:2"},
        ParseCase{"initial-dist", "1.01", "initial-dist: '1.01' " + kNotInitialDist},
        ParseCase{"initial-dist", "3:1:1", "initial-dist: '3:1:1' " + kNotInitialDist},
        ParseCase{"initial-dist", "3:1:1:3:0", "initial-dist: '3:1:1:3:0' " + kNotInitialDist},
        ParseCase{"initial-dist", "3:1::4", "initial-dist: '3:1::4' " + kNotInitialDist},
        ParseCase{"initial-dist", "3:1:1:1", "initial-dist: '3:1:1:1' has shares summing to 6 eighths, not 8"},
        ParseCase{"initial-dist", "9:0:0:0", "initial-dist: '9:0:0:0' has a share outside 0 to 8 eighths"},
        ParseCase{"initial-dist", "half", "initial-dist: 'half' " + kNotInitialDist}, ParseCase{"distance", "nb", "nb"},
        ParseCase{"distance", "0", "0"}, ParseCase{"distance", "4", "4"}, ParseCase{"distance", "5", "5"},
        ParseCase{"distance", "8", "8"}, ParseCase{"distance", "9", "distance: '9' " + kNotDistance},
        ParseCase{"distance", "-1", "distance: '-1' " + kNotDistance},
        ParseCase{"distance", "NB", "distance: 'NB' " + kNotDistance},
        ParseCase{"distance", "2.5",
                  "distance: '2.5' " + kNotDistance +
                      " (real exponents are refused: d^e could not be formed to the same bits on every platform)"}));

// The checks take numbers already parsed and return an empty optional when the number is accepted,
// so EXPECT_FALSE here means no refusal.
TEST(SettingValues, ChecksOfNumbersRefuseWhatTheTextWouldRefuse) {
  EXPECT_FALSE(CheckPMutation(0.05));
  EXPECT_EQ(CheckPMutation(1.5)->setting, "pmutation");
  EXPECT_EQ(CheckDimSize(0)->setting, "dimsize");
  EXPECT_FALSE(CheckDimSize(10));
  EXPECT_EQ(CheckInitialDist(InitialDist::Threshold(-0.1))->setting, "initial-dist");
  // The shares 4, 4, 1 and -1 do sum to 8, so the negative share is the sole ground for refusal.
  // With no input text to quote, the line goes straight from the setting's name to the reason.
  EXPECT_EQ(CheckInitialDist(InitialDist::PairShares(4, 4, 1, -1))->Line(),
            "initial-dist: has a share outside 0 to 8 eighths");
  EXPECT_EQ(CheckDistancePar(DistancePar::Exponent(9))->Line(), "distance: the exponent 9 is not from 0 to 8");
  EXPECT_FALSE(CheckDistancePar(DistancePar::Nb()));
}

}  // namespace
}  // namespace quillmere
