// SPDX-License-Identifier: MIT
// The runner's map and chart images: drawn during the run by the views, and
// true to the final population that the runner dumps beside them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "cli/cli_main.h"
#include "pixels.h"
#include "tests/support/cli_invocation.h"
#include "view/strategy_colors.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;
using test::CountColor;
using test::PixelAt;

using testing::Invocation;
using testing::Invoke;

// Runs the program with its image options and compares the PNG files it writes, pixel by pixel,
// with a text dump of the final population. The dump is the reference for the map: a hex digit
// becomes a strategy number, and that number gives the expected colour. The chart is checked
// against a census counted from the same dump and a round count taken from the log. Every test
// works in a temporary folder that the fixture makes before it and removes after it.
class RunImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture running side by side do not
    // overwrite each other's files.
    dir = fs::temp_directory_path() /
          ("quillmere_images_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string PathOf(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

// The dumped world: 50 rows of 50 hex digits, strategy number minus one.
std::vector<std::string> ReadWorld(const std::string& path) {
  // A file that cannot be opened gives no rows, which the callers' checks on the row count then
  // report.
  std::ifstream in(path);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// X and Y count from 1, and rows are indexed by Y first. Digit '0' gives strategy 1, '9' gives 10
// and 'a' gives 11; nothing checks the range, so callers check the row count first.
int StrategyAt(const std::vector<std::string>& rows, int X, int Y) {
  const char digit = rows[static_cast<std::size_t>(Y - 1)][static_cast<std::size_t>(X - 1)];
  return 1 + (digit <= '9' ? digit - '0' : digit - 'a' + 10);
}

std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

// Rounds in the log: every line but line 0 and the closing one.
int RoundsIn(const std::string& log) {
  std::istringstream in(log);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  // A log of 52 lines gives 50 rounds; an empty one gives -2, which the caller's lower bound
  // rejects.
  return lines - 2;
}

TEST_F(RunImagesTest, ImagesShowTheFinalWorldAndTheRunsColumns) {
  const Invocation run =
      Invoke({"run", "--seed", "7", "--distance", "nb", "--dimsize", "2", "--rounds", "50", "--dump-world",
              PathOf("world.txt"), "--map-png", PathOf("map.png"), "--chart-png", PathOf("chart.png")});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  ASSERT_EQ(LastLine(run.out), "Normal End of Job");
  const auto rows = ReadWorld(PathOf("world.txt"));
  ASSERT_EQ(rows.size(), 50u);

  const QImage map(QString::fromStdString(PathOf("map.png")));
  ASSERT_EQ(map.size(), QSize(400, 400));
  // Indexed by strategy number 1 to 4; entry 0 stays unused.
  std::vector<int> census(5, 0);
  for (int X = 1; X <= 50; ++X) {
    for (int Y = 1; Y <= 50; ++Y) {
      const int s = StrategyAt(rows, X, Y);
      ++census[static_cast<std::size_t>(s)];
      // The expected colour comes from the lookup the views use, so this checks where colours
      // land, not the palette itself.
      ASSERT_EQ(PixelAt(map, 8 * X - 4, 8 * Y - 4), StrategyColor(static_cast<std::uint8_t>(s), 2)) << X << "," << Y;
      // This pixel is the cell's bottom left corner, so it belongs to both the left and the bottom
      // edge of the frame.
      ASSERT_EQ(PixelAt(map, 8 * X - 8, 8 * Y - 1), clBlack) << X << "," << Y;
    }
  }

  const QImage chart(QString::fromStdString(PathOf("chart.png")));
  ASSERT_EQ(chart.size(), QSize(220, 350));
  const int rounds = RoundsIn(run.out);
  ASSERT_GE(rounds, 1);
  // Up to 100 rounds the chart has not started a new sweep, so the column position below needs no
  // wrapping.
  ASSERT_LE(rounds, 50);
  // The last column's right side stacks the final census, highest strategy on top.
  const int xR = 2 * rounds + 10;
  int sum = 0;
  for (int s = 4; s >= 1; --s) {
    // With 2,500 agents on 250 pixels, dividing the running sum by 10 rounds as the chart does:
    // 1,234 agents of strategy 4 span 80 to 203, and strategy 3 starts at 203.
    const int top = 80 + sum / 10;
    sum += census[static_cast<std::size_t>(s)];
    const int bottom = 80 + sum / 10;
    // Thinner bands are skipped. From 3 pixels on, the midpoint lies strictly between the edges
    // shared with the neighbours: 80 and 83 give 81.
    if (bottom - top >= 3) {
      EXPECT_EQ(PixelAt(chart, xR, (top + bottom) / 2), StrategyColor(static_cast<std::uint8_t>(s), 2))
          << "strategy " << s;
    }
  }
  // Every round left its column: the chart was drawn as the run went.
  EXPECT_EQ(CountColor(chart, QRect(11, 80, 2 * rounds - 1, 251), clWhite), 0);
  // Right of the last column the plot must still be white; the height of 250 stops at row 329,
  // just above the baseline.
  EXPECT_EQ(CountColor(chart, QRect(xR + 1, 80, 209 - xR, 250), clWhite), (209 - xR) * 250);
  EXPECT_GT(CountColor(chart, QRect(60, 2, 160, 18), clNavy), 60) << "title";
}

// Larger worlds get smaller cells, so the map stays near 1,000 pixels: a
// frame while a cell has 4 pixels or more, down to one pixel per agent.
TEST_F(RunImagesTest, MapsOfOtherSidesScaleTheirCells) {
  const struct {
    int side;
    int cell;
    bool framed;
  } cases[] = {{7, 8, true}, {130, 7, true}, {300, 3, false}, {1000, 1, false}};
  for (const auto& c : cases) {
    const std::string side = std::to_string(c.side);
    const Invocation run = Invoke({"run", "--seed", "3", "--size", side, "--radius", "1", "--rounds", "1",
                                   "--dump-world", PathOf("world.txt"), "--map-png", PathOf("map.png")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const auto rows = ReadWorld(PathOf("world.txt"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.side));
    const QImage map(QString::fromStdString(PathOf("map.png")));
    ASSERT_EQ(map.size(), QSize(c.side * c.cell, c.side * c.cell)) << "side " << side;
    // The steps sample the larger worlds at 7 columns by 5 rows: side 1000 steps by 143 and 201.
    for (int X = 1; X <= c.side; X += c.side / 7 + 1) {
      for (int Y = 1; Y <= c.side; Y += c.side / 5 + 1) {
        const TColor color = StrategyColor(static_cast<std::uint8_t>(StrategyAt(rows, X, Y)), 2);
        // The extra 1 keeps the sample inside its own cell at every size: for X = 1, cells of 8,
        // 7, 3 and 1 pixels give 3, 3, 1 and 0.
        ASSERT_EQ(PixelAt(map, c.cell * X - c.cell / 2 - 1, c.cell * Y - c.cell / 2 - 1), color)
            << "side " << side << " at " << X << "," << Y;
        ASSERT_EQ(PixelAt(map, c.cell * (X - 1), c.cell * (Y - 1)), c.framed ? clBlack : color)
            << "side " << side << " corner of " << X << "," << Y;
      }
    }
  }
}

TEST_F(RunImagesTest, UnwritableImagePathFailsAfterACompleteLog) {
  // The fixture never creates this subfolder, so the map cannot be written there.
  const std::string nowhere = PathOf("missing-folder/map.png");
  const Invocation run = Invoke({"run", "--seed", "7", "--distance", "nb", "--rounds", "50", "--map-png", nowhere,
                                 "--chart-png", PathOf("chart.png")});
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_NE(run.err.find("cannot write map image to '" + nowhere + "'"), std::string::npos) << run.err;
  EXPECT_EQ(LastLine(run.out), "Normal End of Job");
  EXPECT_EQ(run.out.rfind("0 : ", 0), 0u);
  EXPECT_TRUE(fs::exists(PathOf("chart.png"))) << "the other image is still written";
}

}  // namespace
}  // namespace quillmere::cli
