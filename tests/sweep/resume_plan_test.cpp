// What --resume accepts of a folder: a sweep.txt that parses and matches the
// command (or none given: adopted), and only rows that plan makes.

#include <gtest/gtest.h>

#include "experiments/run_images.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  return text.replace(text.find(what), what.size(), by);
}

// The lines of `text` but the first `keep` (and the header).
std::string FirstRows(const std::string& text, std::size_t keep) {
  std::size_t end = 0;
  for (std::size_t line = 0; line <= keep; ++line) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

struct BadFolder {
  std::string name;
  // Damages the folder `dir` of the cheap sweep; `other` is a finished sweep of another seed.
  std::function<void(const fs::path& dir, const fs::path& other)> damage;
  std::string says;
};

void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name; }

class UnusableFolder : public ::testing::TestWithParam<BadFolder> {};

TEST_P(UnusableFolder, IsRefusedAndLeftAsItIs) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  ASSERT_EQ(Invoke(Replacing(CheapSweep(scratch / "other"), "--seed", "1")).exitCode, kExitOk);
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  GetParam().damage(scratch.Path() / "out", scratch.Path() / "other");
  const auto before = FolderContents(scratch / "out");

  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  EXPECT_EQ(resumed.err.rfind("quillmere-cli: error: ", 0), 0u) << resumed.err;
  EXPECT_NE(resumed.err.find(GetParam().says), std::string::npos) << resumed.err;
  EXPECT_EQ(std::count(resumed.err.begin(), resumed.err.end(), '\n'), 1) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "out"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFolder,
    ::testing::Values(
        BadFolder{"planMissing", [](const fs::path& dir, const fs::path&) { fs::remove(dir / "sweep.txt"); },
                  "holds tables but no sweep.txt"},
        BadFolder{"planEmpty", [](const fs::path& dir, const fs::path&) { WriteText(dir / "sweep.txt", ""); },
                  "sweep.txt' is not a sweep plan: it is empty"},
        BadFolder{"planGarbage",
                  [](const fs::path& dir, const fs::path&) { WriteText(dir / "sweep.txt", "rounds 1,3\n"); },
                  "sweep.txt' is not a sweep plan: line 1 is not a part of a sweep plan"},
        BadFolder{"planValueBad",
                  [](const fs::path& dir, const fs::path&) {
                    WriteText(dir / "sweep.txt", Replaced(ReadText(dir / "sweep.txt"), "=0.1,0.5", "=0.1,x"));
                  },
                  "sweep.txt' is not a sweep plan: line 3: 'x' is not a probability from 0 to 1"},
        BadFolder{"planOfAnotherSweep",
                  [](const fs::path& dir, const fs::path& other) {
                    fs::copy_file(other / "sweep.txt", dir / "sweep.txt", fs::copy_options::overwrite_existing);
                  },
                  "the settings differ from those of the sweep in '"},
        BadFolder{"rowsOfAnotherSweep",
                  [](const fs::path& dir, const fs::path& other) {
                    fs::copy_file(other / "runs.csv", dir / "runs.csv", fs::copy_options::overwrite_existing);
                  },
                  "runs.csv line 2 is not a row of this sweep: run 0 has settings or a seed other than"},
        BadFolder{"roundsRowBeyondThePlan",
                  [](const fs::path& dir, const fs::path&) {
                    const std::string rounds = ReadText(dir / "rounds.csv");
                    WriteText(dir / "rounds.csv", rounds + "16" + Lines(rounds)[1].substr(1) + "\n");
                  },
                  "is not a row of this sweep: run 16 is beyond the 16 runs of the sweep"}),
    [](const ::testing::TestParamInfo<BadFolder>& param) { return param.param.name; });

TEST(ResumePlan, NamesTheSettingThatDiffers) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  const Invocation other = Invoke(With(Replacing(CheapSweep(scratch / "out"), "--pmutation", "0.1,0.2"), {"--resume"}));
  EXPECT_EQ(other.exitCode, kExitUsage);
  EXPECT_NE(other.err.find("its sweep.txt has pmutation=0.1,0.5, the command pmutation=0.1,0.2"), std::string::npos)
      << other.err;
}

TEST(ResumePlan, RefusesARowOfAnotherShard) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  const auto shard = With(CheapSweep(scratch / "half"), {"--shard", "1/2"});
  ASSERT_EQ(Invoke(shard).exitCode, kExitOk);
  const std::string runOne = Lines(ReadText(scratch / "whole/runs.csv"))[2];
  WriteText(scratch / "half/runs.csv", ReadText(scratch / "half/runs.csv") + runOne + "\n");
  const Invocation resumed = Invoke(With(shard, {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  EXPECT_NE(resumed.err.find("runs.csv line 10 is not a row of this sweep: run 1 is not in shard 1/2"),
            std::string::npos)
      << resumed.err;
}

// A population of DimSize 2: the digit at (X, Y) is (X * Y) mod 4.
std::string Population() {
  std::string text;
  for (int Y = 1; Y <= 50; ++Y) {
    for (int X = 1; X <= 50; ++X) text += static_cast<char>('0' + X * Y % 4);
    text += '\n';
  }
  return text;
}

TEST(ResumePlan, WithoutSettingsTakesTheFoldersPlanAndPopulation) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  WriteText(scratch / "start.txt", Population());
  const auto sweep = With(CheapSweep(scratch / "out"), {"--world", scratch / "start.txt", "--images"});
  ASSERT_EQ(Invoke(sweep).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "out");
  // Runs 0-2 kept; the others lost with their pictures.
  WriteText(scratch / "out/runs.csv", FirstRows(whole.at("runs.csv"), 3));
  for (const auto& picture : fs::directory_iterator(scratch / "out/images")) {
    if (std::stoi(picture.path().filename().string().substr(4, 6)) >= 3) fs::remove(picture.path());
  }

  const Invocation resumed = Invoke({"sweep", "--resume", "--out", scratch / "out", "--progress", "never"});
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(resumed.err, "");
  EXPECT_EQ(FolderContents(scratch / "out"), whole);

  WriteText(scratch / "start.txt", Population().replace(0, 1, "3"));
  WriteText(scratch / "out/runs.csv", FirstRows(whole.at("runs.csv"), 3));
  const Invocation changed = Invoke({"sweep", "--resume", "--out", scratch / "out", "--progress", "never"});
  EXPECT_EQ(changed.exitCode, kExitUsage);
  EXPECT_NE(changed.err.find("start.txt', the world file of the sweep in '"), std::string::npos) << changed.err;
}

TEST(ResumePlan, ImagesArePartOfThePlan) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nimages=no\n"), std::string::npos);
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  const auto before = FolderContents(scratch / "out");
  const Invocation withImages = Invoke(With(CheapSweep(scratch / "out"), {"--resume", "--images"}));
  EXPECT_EQ(withImages.exitCode, kExitUsage);
  EXPECT_NE(withImages.err.find("its sweep.txt has images=no, the command images=yes"), std::string::npos)
      << withImages.err;
  EXPECT_EQ(FolderContents(scratch / "out"), before);
}

// Folders of older versions have no images= line: they resume as before,
// keeping their sweep.txt, but not with --images.
TEST(ResumePlan, AnOlderPlanWithoutImagesResumesAsBefore) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  auto whole = FolderContents(scratch / "whole");
  whole["sweep.txt"] = Replaced(whole.at("sweep.txt"), "images=no\n", "");
  fs::create_directories(scratch / "old");
  WriteText(scratch / "old/sweep.txt", whole.at("sweep.txt"));
  WriteText(scratch / "old/runs.csv", FirstRows(whole.at("runs.csv"), 7));
  WriteText(scratch / "old/rounds.csv", whole.at("rounds.csv"));

  EXPECT_EQ(Invoke(With(CheapSweep(scratch / "old"), {"--resume", "--images"})).exitCode, kExitUsage);
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "old"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "old"), whole);
}

}  // namespace
}  // namespace quillmere::cli
