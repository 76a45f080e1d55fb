// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/setting_axes.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere {
namespace {

// Every axis reads back what it writes, and writes the defaults' value for
// Settings{}; names, columns and numbering digits are each one axis's.
TEST(SettingAxes, EachReadsWhatItWritesAndOwnsItsNameColumnAndDigit) {
  std::set<std::string_view> names;
  std::set<int> digits;
  for (const SettingAxis& axis : SettingAxes()) {
    // insert().second is false for a duplicate, so a clash with any earlier axis's name or column
    // fails here.
    EXPECT_TRUE(names.insert(axis.name).second) << axis.name;
    // A column spelled like its own axis's name would clash with itself, so it is inserted only
    // when it differs.
    if (axis.column != axis.name) {
      EXPECT_TRUE(names.insert(axis.column).second) << axis.column;
    }
    EXPECT_TRUE(digits.insert(axis.sweepDigit).second) << axis.name;
    // Addresses are compared, so both lookups must return the very element of SettingAxes(), not
    // an equal copy.
    EXPECT_EQ(FindSettingAxis(axis.name), &axis);
    EXPECT_EQ(FindSettingAxis(axis.column), &axis);
    const Settings defaults;
    Settings read;
    // Values set beforehand give the read something to overwrite: if the rounds axis stored
    // nothing, 7 would remain and the comparison of texts would show it wherever the default
    // differs.
    read.maxRounds = 7, read.pMutation = 0.25, read.dimSize = 3, read.side = 21, read.radius = 4;
    ASSERT_EQ(axis.read(axis.write(defaults), read), "") << axis.name;
    EXPECT_EQ(axis.write(read), axis.write(defaults)) << axis.name;
  }
  EXPECT_EQ(FindSettingAxis("no-such-setting"), nullptr);
  // The digits are the places 0..n-1 of a sweep's numbering.
  EXPECT_EQ(*digits.begin(), 0);
  // The digits are distinct, so n of them with lowest 0 and highest n-1 leave no gap.
  EXPECT_EQ(*digits.rbegin(), static_cast<int>(SettingAxes().size()) - 1);
}

// Values as text: read, refused with the allowed values, and the shortest spelling back.
TEST(SettingAxes, ReadValuesOrRefuseThemInOneLine) {
  // Each row fills either `written` or `complaint`, never both. The row 2147483648 is one more
  // than a signed 32-bit integer holds.
  const struct {
    const char* axis;
    const char* text;
    const char* written;  // empty: refused with `complaint`
    const char* complaint;
  } cases[] = {
      {"rounds", "500", "500", ""},
      {"rounds", "010", "10", ""},  // decimal, never octal
      {"rounds", "4.0", "4", ""},
      {"rounds", "4.5", "", "'4.5' is not a positive whole number"},
      {"rounds", "0", "", "'0' is not a positive whole number"},
      {"rounds", "2147483648", "", "'2147483648' is not a positive whole number"},
      {"rounds", "0x10", "", "'0x10' is not a positive whole number"},
      {"pmutation", "0.1", "0.1", ""},
      {"pmutation", "1.5", "", "'1.5' is not a probability from 0 to 1"},
      {"pmutation", "1e-400", "0", ""},  // its nearest double
      {"dimsize", "4.0", "4", ""},
      {"distance", "4.0", "4", ""},
      {"distance", "9.0", "", "'9.0' is not nb or a whole exponent from 0 to 8"},
      {"dimsize", "09", "9", ""},
      {"initial-dist", "3:1:1:3", "3:1:1:3", ""},
      {"initial_dist", "0.40", "0.4", ""},
      {"distance", "nb", "nb", ""},
      {"size", "050", "50", ""},
      {"size", "4", "", "'4' is not a side from 5 to 2000"},
      {"radius", "max", "max", ""},
      {"radius", "12", "12", ""},
      {"radius", "0", "", "'0' is not max or a whole number from 1 (below half the side)"},
  };
  for (const auto& c : cases) {
    const SettingAxis* axis = FindSettingAxis(c.axis);
    ASSERT_NE(axis, nullptr) << c.axis;
    // Fresh settings for each row keep one row's value out of the next and give refusals the
    // defaults to be compared with.
    Settings s;
    const std::string complaint = axis->read(c.text, s);
    if (*c.written != '\0') {
      EXPECT_EQ(complaint, "") << c.axis << " " << c.text;
      EXPECT_EQ(axis->write(s), c.written) << c.axis << " " << c.text;
    } else {
      EXPECT_EQ(complaint, c.complaint) << c.axis << " " << c.text;
      // A refused text must not be stored even in part: after '4.5' the rounds axis still writes
      // its default.
      EXPECT_EQ(axis->write(s), axis->write(Settings{})) << c.axis << " " << c.text << " changed the settings";
    }
  }
}

// The limit is strict, twice the radius below the side: 18 < 20 passes, while 20 < 20 does not.
TEST(SettingAxes, ARadiusMustFitItsSide) {
  Settings s;
  s.side = 20;
  s.radius = 9;
  EXPECT_EQ(CheckCombination(s), std::nullopt);
  s.radius = 10;
  // This has to be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(CheckCombination(s).has_value());
  EXPECT_EQ(CheckCombination(s)->Line(),
            "radius: 10 does not fit a side of 20 (rings must stay below half the side: at most 9)");
}

}  // namespace
}  // namespace quillmere
