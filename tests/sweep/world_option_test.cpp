// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

// A population of DimSize 2: the digit at (X, Y) is (X + Y) mod 4, or `digit`
// everywhere when given.
std::string WorldText(char digit = 0) {
  // Rows run down in Y and columns across in X. Each line is 50 digits and a newline, so the text
  // has 50 * 51 = 2,550 characters, and the cases below find their offsets by counting in 51s. The
  // default `digit` is the NUL character, not '0', so a world of '0' digits could still be asked
  // for.
  std::string text;
  for (int Y = 1; Y <= 50; ++Y) {
    for (int X = 1; X <= 50; ++X) text += digit != 0 ? digit : static_cast<char>('0' + (X + Y) % 4);
    text += '\n';
  }
  return text;
}

// The same seed must repeat the output and another seed must change it: the file replaces the
// starting population, while the trials after it still draw on --seed.
TEST(WorldOption, RunStartsFromTheFileAndItsTrialsStillFollowTheSeed) {
  ScratchDir scratch;
  WriteText(scratch / "even.txt", WorldText());
  const std::vector<std::string> run{"run", "--world", scratch / "even.txt", "--distance", "nb", "--rounds", "3"};
  const Invocation first = Invoke(With(run, {"--seed", "1"}));
  ASSERT_EQ(first.exitCode, kExitOk) << first.err;
  EXPECT_EQ(Lines(first.out)[0], "0 : 1.3863");  // four strategies of 625 agents: ln 4
  EXPECT_EQ(Invoke(With(run, {"--seed", "1"})).out, first.out);
  EXPECT_NE(Invoke(With(run, {"--seed", "2"})).out, first.out);
}

TEST(WorldOption, ADumpedWorldContinuesWhereItsRunEnded) {
  ScratchDir scratch;
  const Invocation first =
      Invoke({"run", "--distance", "nb", "--rounds", "2", "--seed", "4", "--dump-world", scratch / "end.txt"});
  ASSERT_EQ(first.exitCode, kExitOk);
  // No --seed is needed here, as only the round 0 line is compared, and that describes the
  // population as read, before a trial changes it.
  const Invocation next = Invoke({"run", "--distance", "nb", "--rounds", "1", "--world", scratch / "end.txt"});
  ASSERT_EQ(next.exitCode, kExitOk) << next.err;
  // Output lines count from round 0, so index 2 is round 2, the last. The text after its final
  // space is the printed figure.
  const std::string lastRound = Lines(first.out)[2];
  EXPECT_EQ(Lines(next.out)[0], "0 : " + lastRound.substr(lastRound.rfind(' ') + 1));
}

TEST(WorldOption, UniformWorldStopsAfterRoundOneInEverySweepRun) {
  ScratchDir scratch;
  // Digit '1' is valid even at DimSize 1, which has two strategies, so this one file fits DimSizes
  // 1, 2 and 4.
  WriteText(scratch / "uniform.txt", WorldText('1'));
  const Invocation sweep = Invoke({"sweep", "--world", scratch / "uniform.txt", "--dimsize", "1,2,4", "--distance",
                                   "nb", "--seed", "3", "--progress", "never", "--out", scratch / "out"});
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  const auto runs = Lines(ReadText(scratch / "out/runs.csv"));
  // A header and one run for each of the three DimSizes.
  ASSERT_EQ(runs.size(), 4u);
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const auto fields = Fields(runs[i]);
    EXPECT_EQ(fields[10], "1");
    EXPECT_EQ(fields[11], "no-change+uniform");
    EXPECT_EQ(fields[12], "0");
    EXPECT_EQ(fields[15], "2500");  // strategy 2
  }
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("world-file=" + scratch / "uniform.txt"), std::string::npos);
}

// `--world <(...)`: a pipe can be read once only, whatever the DimSizes listed.
TEST(WorldOption, APipeServesEveryDimSizeOfASweep) {
  ScratchDir scratch;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string text = WorldText('1');
  // Nothing reads the pipe yet, so the 2,550 bytes must fit its buffer or this write would block.
  // The write end is closed next, as the reader meets the end of the text only once no writer is
  // left.
  ASSERT_EQ(::write(pipeEnds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(pipeEnds[1]);
  // The path names a descriptor number, so the read end has to stay open until the sweep has
  // returned.
  const Invocation sweep = Invoke({"sweep", "--world", "/dev/fd/" + std::to_string(pipeEnds[0]), "--dimsize", "1,2,4",
                                   "--distance", "nb", "--seed", "3", "--progress", "never", "--out", scratch / "out"});
  ::close(pipeEnds[0]);
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  EXPECT_EQ(Lines(ReadText(scratch / "out/runs.csv")).size(), 4u);
}

// A world file that must be refused. `dimSize` is text because it is pasted into the command line,
// and `says` starts right after the path, so it also pins the line and column.
struct BadWorld {
  std::string name;
  std::string text;  // file content; "<dir>" for a folder, "<none>" for no file
  std::string dimSize;
  std::string says;  // after "FILE"
};

void PrintTo(const BadWorld& c, std::ostream* os) { *os << c.name; }

class BadWorldFile : public ::testing::TestWithParam<BadWorld> {};

TEST_P(BadWorldFile, RunAndSweepNameTheFileLineAndColumnAndExitTwo) {
  ScratchDir scratch;
  const std::string path = scratch / "world.txt";
  if (GetParam().text == "<dir>") {
    std::filesystem::create_directories(path);
  } else if (GetParam().text != "<none>") {
    WriteText(path, GetParam().text);
  }
  const Invocation run = Invoke({"run", "--world", path, "--dimsize", GetParam().dimSize, "--distance", "nb"});
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(path + GetParam().says), std::string::npos) << run.err;

  // DimSize 4 comes first and the failing one second. For digitBeyondDimSize the file is good at 4
  // and bad at 1, so the sweep has to check the whole list before it creates its folder.
  const Invocation sweep = Invoke(
      {"sweep", "--world", path, "--dimsize", "4," + GetParam().dimSize, "--seed", "1", "--out", scratch / "out"});
  EXPECT_EQ(sweep.exitCode, kExitUsage);
  EXPECT_NE(sweep.err.find(path + GetParam().says), std::string::npos) << sweep.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "out"));
}

// Replaces the one character at `at`, counted from 0; an empty `by` deletes it and a longer one
// lengthens the line.
std::string With(std::string text, std::size_t at, const std::string& by) { return text.replace(at, 1, by); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadWorldFile,
    ::testing::Values(BadWorld{"missing", "<none>", "2", "': No such file or directory\n"},
                      BadWorld{"folder", "<dir>", "2", "': Is a directory\n"},
                      BadWorld{"tooFewLines", WorldText().substr(0, 51 * 10), "2",
                               ":11:1: the text ends after 10 lines"},
                      BadWorld{"tooManyLines", WorldText() + WorldText(), "2", ":51:1: more than 50 lines"},
                      BadWorld{"shortLine", With(WorldText(), 51 * 2 + 7, ""), "2", ":3:50: the line ends after 49"},
                      // The first line gives the side; a later one cannot outgrow it.
                      BadWorld{"longLine", With(WorldText(), 51 * 2 + 50, "00\n"), "2", ":3:51: the line is longer"},
                      BadWorld{"firstLineTooShortForAWorld", "0000\n", "2", ":1:5: the line ends after 4 digits"},
                      BadWorld{"badDigit", With(WorldText(), 51 * 4 + 8, "x"), "2", ":5:9: 'x' is not a lowercase hex"},
                      BadWorld{"digitBeyondDimSize", WorldText(), "1", ":1:1: digit '2' is beyond the 2 strategies"}),
    [](const ::testing::TestParamInfo<BadWorld>& param) { return param.param.name; });

}  // namespace
}  // namespace quillmere::cli
