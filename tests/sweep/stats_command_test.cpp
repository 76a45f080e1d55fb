// SPDX-License-Identifier: MIT
// The region statistics in the tables, and `stats` of saved populations:
// the same figures under the same column names wherever they appear.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gzip/gzip_member.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using testing::Fields;
using testing::Invocation;
using testing::Invoke;
using testing::Lines;
using testing::ReadText;
using testing::ScratchDir;
using testing::WriteText;

// A population text from the strategy digit at each column X and row Y.
std::string WorldText(const std::function<char(int X, int Y)>& digitAt) {
  std::string text;
  for (int Y = 1; Y <= 50; ++Y) {
    for (int X = 1; X <= 50; ++X) text += digitAt(X, Y);
    text += '\n';
  }
  return text;
}

// The fields of `row` under the named columns of `header`.
std::vector<std::string> Pick(const std::string& header, const std::string& row,
                              const std::vector<std::string>& names) {
  const std::vector<std::string> columns = Fields(header);
  const std::vector<std::string> fields = Fields(row);
  std::vector<std::string> picked;
  for (const std::string& name : names) {
    const auto at = std::find(columns.begin(), columns.end(), name);
    if (at == columns.end()) return {"no column " + name};
    picked.push_back(fields.at(static_cast<std::size_t>(at - columns.begin())));
  }
  return picked;
}

const std::vector<std::string> kRegionColumns{"regions", "largest_region", "boundary", "strategies_present"};

std::string ExpectedHeader() {
  std::string header = "file,entropy,entropy4";
  for (int s = 1; s <= 16; ++s) header += ",freq" + std::to_string(s);
  return header + ",regions,largest_region,boundary,strategies_present,trait1,trait2,trait3,trait4";
}

TEST(Stats, PrintsTheFiguresOfEachFileUnderTheTablesColumnNames) {
  ScratchDir scratch;
  WriteText(scratch / "uniform.txt", WorldText([](int, int) { return '2'; }));
  WriteText(scratch / "stripes.txt", WorldText([](int X, int) { return (X - 1) / 5 % 2 != 0 ? 'f' : '0'; }));
  const Invocation stats = Invoke({"stats", scratch / "uniform.txt", scratch / "stripes.txt"});
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  const std::vector<std::string> lines = Lines(stats.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ExpectedHeader());
  // Strategy 3 of DimSize 2 (digit 2): trait 1 held by all, trait 2 by none, no traits 3 and 4.
  EXPECT_EQ(lines[1], scratch / "uniform.txt" + ",0,0.0000,0,0,2500,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2500,0,1,1,0,,");
  EXPECT_EQ(Pick(lines[0], lines[2], {"entropy4", "freq1", "freq16"}),
            (std::vector<std::string>{"0.6931", "1250", "1250"}));
  EXPECT_EQ(Pick(lines[0], lines[2], kRegionColumns), (std::vector<std::string>{"10", "250", "0.1", "2"}));
  EXPECT_EQ(Pick(lines[0], lines[2], {"trait1", "trait2", "trait3", "trait4"}),
            (std::vector<std::string>{"0.5", "0.5", "0.5", "0.5"}));
}

// A population saved compressed (gzip end.txt) is read as the text it holds,
// by stats and --world alike; a cut one is refused as --world refuses.
TEST(Stats, ReadsAPopulationSavedCompressed) {
  if (std::string why; !gzip::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  const std::string world = Invoke({"run", "--seed", "4", "--rounds", "2", "--quiet", "--dump-world", "-"}).out;
  WriteText(scratch / "end.txt", world);
  const std::string compressed = gzip::Member(world.substr(0, 1000)) + gzip::Member(world.substr(1000));
  WriteText(scratch / "end.txt.gz", compressed);
  const std::string plain = Invoke({"stats", scratch / "end.txt"}).out;
  const Invocation stats = Invoke({"stats", scratch / "end.txt.gz", "-"}, compressed);
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  const std::vector<std::string> lines = Lines(stats.out);
  ASSERT_EQ(lines.size(), 3u);
  const std::string figures = plain.substr(plain.find('\n') + 1 + (scratch / "end.txt").size());
  EXPECT_EQ(lines[1], scratch / "end.txt.gz" + figures.substr(0, figures.size() - 1));
  EXPECT_EQ(lines[2], "-" + figures.substr(0, figures.size() - 1));
  const std::vector<std::string> run{"run", "--seed", "9", "--rounds", "2", "--world"};
  EXPECT_EQ(Invoke(testing::With(run, {scratch / "end.txt.gz"})).out,
            Invoke(testing::With(run, {scratch / "end.txt"})).out);

  WriteText(scratch / "cut.txt.gz", compressed.substr(0, compressed.size() - 9));
  const Invocation cut = Invoke({"stats", scratch / "cut.txt.gz"});
  EXPECT_EQ(cut.exitCode, kExitUsage);
  EXPECT_EQ(cut.err, "quillmere-cli: error: cannot read world file '" + scratch / "cut.txt.gz" +
                         "': its gzip data is damaged or cut short\n");
}

// The trait shares of a saved population are those of the round that left it.
TEST(Stats, TraitSharesAreThoseOfTheRunsLastRound) {
  const std::vector<std::string> run{"run", "--seed", "8", "--rounds", "3", "--dimsize", "4", "--quiet"};
  const Invocation table = Invoke(testing::With(run, {"--csv", "-"}));
  const Invocation world = Invoke(testing::With(run, {"--dump-world", "-"}));
  ASSERT_EQ(table.exitCode, kExitOk) << table.err;
  const Invocation stats = Invoke({"stats", "-"}, world.out);
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  const std::vector<std::string> traits{"trait1", "trait2", "trait3", "trait4"};
  const std::vector<std::string> rounds = Lines(table.out);
  const std::vector<std::string> saved = Lines(stats.out);
  EXPECT_EQ(Pick(saved[0], saved[1], traits), Pick(rounds[0], rounds.back(), traits));
  EXPECT_NE(Pick(saved[0], saved[1], traits)[0], "");
}

TEST(Stats, ReadsStandardInputAndQuotesFileNamesThatNeedIt) {
  ScratchDir scratch;
  const std::string checkerboard = WorldText([](int X, int Y) { return (X + Y) % 2 != 0 ? '1' : '0'; });
  WriteText(scratch / "check,board.txt", checkerboard);
  const Invocation stats = Invoke({"stats", "-", scratch / "check,board.txt"}, checkerboard);
  ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
  const std::vector<std::string> lines = Lines(stats.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Pick(lines[0], lines[1], kRegionColumns), (std::vector<std::string>{"2500", "1", "1", "2"}));
  EXPECT_EQ(lines[1].substr(0, 2), "-,");
  const std::string quoted = "\"" + scratch / "check,board.txt" + "\"";
  EXPECT_EQ(lines[2], quoted + lines[1].substr(1));
}

TEST(Stats, RefusesWhatItCannotReadLikeWorld) {
  ScratchDir scratch;
  WriteText(scratch / "four.txt", WorldText([](int X, int) { return X == 7 ? '3' : '0'; }));
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"stats", scratch / "four.txt", "--dimsize", "1"},
       "quillmere-cli: error: " + scratch / "four.txt" + ":1:7: digit '3' is beyond the 2 strategies of DimSize 1\n"},
      {{"stats", scratch / "missing.txt"},
       "quillmere-cli: error: cannot read world file '" + scratch / "missing.txt" + "': No such file or directory\n"},
      {{"stats", scratch.Path().string()},
       "quillmere-cli: error: cannot read world file '" + scratch.Path().string() + "': Is a directory\n"},
  };
  for (const auto& c : cases) {
    const Invocation stats = Invoke(c.args);
    EXPECT_EQ(stats.exitCode, kExitUsage);
    EXPECT_EQ(stats.out, "");
    EXPECT_EQ(stats.err, c.error);
  }
  // Read as the smallest DimSize that holds its digits, the same file is fine.
  EXPECT_EQ(Invoke({"stats", scratch / "four.txt"}).exitCode, kExitOk);
}

// A file that cannot be read stops the table where it stands: the rows of
// the files before it stay, and the reason is one line.
TEST(Stats, AFileThatCannotBeReadEndsTheTableAfterTheRowsBeforeIt) {
  ScratchDir scratch;
  WriteText(scratch / "good.txt", WorldText([](int, int) { return '1'; }));
  std::filesystem::create_directories(scratch / "folder");
  const Invocation stats = Invoke({"stats", scratch / "good.txt", scratch / "folder", scratch / "good.txt"});
  EXPECT_EQ(stats.exitCode, kExitUsage);
  const std::vector<std::string> lines = Lines(stats.out);
  ASSERT_EQ(lines.size(), 2u) << stats.out;
  EXPECT_EQ(lines[1].substr(0, lines[1].find(',')), scratch / "good.txt");
  EXPECT_EQ(stats.err, "quillmere-cli: error: cannot read world file '" + scratch / "folder" + "': Is a directory\n");
}

// Inputs that are not files of text, or have no end, are judged by as much
// as a population can take: a clear error, never an abort or a memory hoard.
TEST(Stats, EndlessAndUnreadableInputsAreRefusedByTheirStart) {
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {"/dev/zero", "/dev/zero:1:2001: the line is longer than 2000 digits"},
      {"/proc/self/mem", "cannot read world file '/proc/self/mem': Input/output error"},
  };
  for (const auto& c : cases) {
    const Invocation stats = Invoke({"stats", c.path});
    EXPECT_EQ(stats.exitCode, kExitUsage) << c.path;
    EXPECT_EQ(stats.out, "") << c.path;
    EXPECT_NE(stats.err.find(c.says), std::string::npos) << stats.err;
  }
}

// Every run of a sweep carries the region figures of its final population,
// which `run --dump-world` of its seed saves and `stats` reads back; the
// run's last row in rounds.csv carries them too.
TEST(Stats, SweepRowsCarryTheFiguresOfEachRunsFinalPopulation) {
  ScratchDir scratch;
  const Invocation sweep = Invoke(testing::CheapSweep(scratch / "out"));
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  const std::vector<std::string> runs = Lines(ReadText(scratch.Path() / "out" / "runs.csv"));
  const std::vector<std::string> rounds = Lines(ReadText(scratch.Path() / "out" / "rounds.csv"));
  ASSERT_EQ(runs.size(), 17u);
  for (std::size_t i = 1; i < runs.size(); i += 5) {
    const auto settings = Pick(runs[0], runs[i], {"rounds", "pmutation", "dimsize", "distance", "seed", "run"});
    const std::string world = scratch / ("world-" + settings[5] + ".txt");
    const Invocation run = Invoke({"run", "--rounds", settings[0], "--pmutation", settings[1], "--dimsize", settings[2],
                                   "--distance", settings[3], "--seed", settings[4], "--dump-world", world});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const Invocation stats = Invoke({"stats", world});
    ASSERT_EQ(stats.exitCode, kExitOk) << stats.err;
    const std::vector<std::string> statsLines = Lines(stats.out);
    const auto expected = Pick(statsLines[0], statsLines[1], kRegionColumns);
    EXPECT_EQ(Pick(runs[0], runs[i], kRegionColumns), expected) << "run " << settings[5];
    std::string lastRound;
    for (const std::string& row : rounds) {
      if (row.rfind(settings[5] + ",", 0) == 0) lastRound = row;
    }
    EXPECT_EQ(Pick(rounds[0], lastRound, kRegionColumns), expected) << "run " << settings[5];
  }
}

// Round 0 is the starting population itself.
TEST(Stats, RoundZeroOfATableIsThatOfTheStartingPopulation) {
  ScratchDir scratch;
  WriteText(scratch / "start.txt", WorldText([](int X, int Y) { return X < 20 && Y < 30 ? '3' : X < 40 ? '1' : '0'; }));
  const Invocation run =
      Invoke({"run", "--seed", "3", "--rounds", "2", "--distance", "nb", "--world", scratch / "start.txt", "--csv"});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  const Invocation stats = Invoke({"stats", scratch / "start.txt", "--dimsize", "2"});
  const std::vector<std::string> table = Lines(run.out);
  const std::vector<std::string> statsLines = Lines(stats.out);
  EXPECT_EQ(Pick(table[0], table[1], kRegionColumns), Pick(statsLines[0], statsLines[1], kRegionColumns));
  EXPECT_EQ(Pick(table[0], table[1], kRegionColumns), (std::vector<std::string>{"3", "1399", "0.0334", "3"}));
}

}  // namespace
}  // namespace quillmere::cli

namespace quillmere::cli {
namespace {

// Folders of earlier versions: before the trait shares at the end of
// rounds.csv; and before the region columns at the ends of both tables and
// runs.csv's size and radius, too.
enum class Earlier { kBeforeTraitShares, kBeforeRegions };

std::string InEarlierForm(const std::string& table, bool runs, Earlier earlier) {
  std::string older;
  for (const std::string& line : Lines(table)) {
    std::vector<std::string> fields = Fields(line);
    if (!runs) fields.resize(fields.size() - 4);
    if (earlier == Earlier::kBeforeRegions) {
      fields.resize(fields.size() - 4);
      if (runs) fields.erase(fields.begin() + 6, fields.begin() + 8);
    }
    std::string row;
    for (const std::string& field : fields) row += (row.empty() ? "" : ",") + field;
    older += row + '\n';
  }
  return older;
}

// With rows, or with its headers alone (stopped before its first run ended;
// an earlier header is shorter than today's, and no start of it).
TEST(Stats, AFolderOfAnEarlierVersionIsRefusedNotMixed) {
  for (const auto& [earlier, headersOnly] :
       {std::pair{Earlier::kBeforeTraitShares, false}, std::pair{Earlier::kBeforeTraitShares, true},
        std::pair{Earlier::kBeforeRegions, false}, std::pair{Earlier::kBeforeRegions, true}}) {
    ScratchDir scratch;
    std::vector<std::string> sweep = testing::CheapSweep(scratch / "out");
    ASSERT_EQ(Invoke(sweep).exitCode, kExitOk);
    for (const char* table : {"runs.csv", "rounds.csv"}) {
      const auto path = scratch.Path() / "out" / table;
      std::string older = InEarlierForm(ReadText(path), std::string(table) == "runs.csv", earlier);
      if (headersOnly) older.resize(older.find('\n') + 1);
      WriteText(path, older);
    }
    std::string plan = ReadText(scratch.Path() / "out" / "sweep.txt");
    plan.erase(plan.find("format="));  // as earlier versions wrote it
    WriteText(scratch.Path() / "out" / "sweep.txt", plan);
    const auto before = testing::FolderContents(scratch.Path() / "out");
    sweep.push_back("--resume");
    const struct {
      const char* what;
      std::vector<std::string> args;
    } cases[] = {{"resume", sweep}, {"merge", {"merge", scratch / "out", "--out", scratch / "merged"}}};
    for (const auto& c : cases) {
      const Invocation refused = Invoke(c.args);
      EXPECT_EQ(refused.exitCode, kExitUsage) << c.what << (headersOnly ? ", headers only" : "");
      EXPECT_NE(refused.err.find("was begun by an earlier version, whose tables lack columns this one writes"),
                std::string::npos)
          << c.what << (headersOnly ? ", headers only" : "") << ": " << refused.err;
      EXPECT_EQ(testing::FolderContents(scratch.Path() / "out"), before) << c.what;
    }
  }
}

}  // namespace
}  // namespace quillmere::cli
