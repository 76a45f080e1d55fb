// SPDX-License-Identifier: MIT
// What --resume accepts of a folder: a sweep.txt that parses and matches the
// command (or none given: adopted), and only rows that plan makes.

#include <gtest/gtest.h>

#include <algorithm>

#include "experiments/outputs/run_images.h"
#include "experiments/outputs/run_movie.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  // Changes the first match only. If `what` is absent, find gives npos and replace throws
  // std::out_of_range, so a case whose damage no longer fits the file fails instead of testing an
  // undamaged folder.
  return text.replace(text.find(what), what.size(), by);
}

// The lines of `text` but the first `keep` (and the header).
std::string FirstRows(const std::string& text, std::size_t keep) {
  // Each pass moves `end` just past the next newline, and the first pass takes the header: keep =
  // 5 makes six passes and leaves six lines. The text must hold at least keep + 1 newlines, since
  // a failed find gives npos, and npos + 1 wraps to 0 and starts the count again from the top.
  std::size_t end = 0;
  for (std::size_t line = 0; line <= keep; ++line) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// One way to spoil a folder, with the words the refusal must contain.
struct BadFolder {
  std::string name;
  // Damages the folder `dir` of the cheap sweep; `other` is a finished sweep of another seed.
  std::function<void(const fs::path& dir, const fs::path& other)> damage;
  // Sought anywhere in the error text, so it can leave out the scratch path, which differs from
  // run to run.
  std::string says;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name; }

class UnusableFolder : public ::testing::TestWithParam<BadFolder> {};

// The steps are ordered: finish the sweep, cut it short, damage it, take the snapshot, resume. The
// snapshot has to follow the damage, as it is the damaged folder that must stay as it is.
TEST_P(UnusableFolder, IsRefusedAndLeftAsItIs) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  ASSERT_EQ(Invoke(Replacing(CheapSweep(scratch / "other"), "--seed", "1")).exitCode, kExitOk);
  // Leaves 5 of the 16 runs, so a resume that wrongly accepted the folder would have work to do
  // and would change it. A case that replaces runs.csv does so after this cut.
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  GetParam().damage(scratch.Path() / "out", scratch.Path() / "other");
  const auto before = FolderContents(scratch / "out");

  const Invocation resumed = Invoke(With(CheapSweep(scratch / "out"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(resumed.err.rfind("quillmere-cli: error: ", 0), 0u) << resumed.err;
  EXPECT_NE(resumed.err.find(GetParam().says), std::string::npos) << resumed.err;
  // Exactly one newline means the whole refusal is a single line.
  EXPECT_EQ(std::count(resumed.err.begin(), resumed.err.end(), '\n'), 1) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "out"), before);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of characters GoogleTest allows there; a space or a dash would be rejected.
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
                    // Only the second value is spoiled, and the message must quote 'x' alone
                    // rather than the whole list.
                    WriteText(dir / "sweep.txt", Replaced(ReadText(dir / "sweep.txt"), "=0.1,0.5", "=0.1,x"));
                  },
                  "sweep.txt' is not a sweep plan: line 4: 'x' is not a probability from 0 to 1"},
        BadFolder{"planValueWithACarriageReturn",
                  [](const fs::path& dir, const fs::path&) {
                    // The carriage return must appear in the message as a backslash and an r.
                    // Printed raw, it would send a terminal's cursor back to the start of the line
                    // and hide the fault.
                    WriteText(dir / "sweep.txt", Replaced(ReadText(dir / "sweep.txt"), "=0.1,0.5", "=0.1,0.5\r"));
                  },
                  "sweep.txt' is not a sweep plan: line 4: '0.5\\r' is not a probability from 0 to 1"},
        BadFolder{"planOfAnotherSweep",
                  [](const fs::path& dir, const fs::path& other) {
                    // The other sweep has seed 1, so its plan parses well and is refused only when
                    // compared with the command.
                    fs::copy_file(other / "sweep.txt", dir / "sweep.txt", fs::copy_options::overwrite_existing);
                  },
                  "the settings differ from those of the sweep in '"},
        BadFolder{"rowsOfAnotherSweep",
                  [](const fs::path& dir, const fs::path& other) {
                    fs::copy_file(other / "runs.csv", dir / "runs.csv", fs::copy_options::overwrite_existing);
                  },
                  "runs.csv line 2 is not a row of this sweep: run 0 has settings or a seed other than"},
        // The plan reads the same however its numbers are spelled; a refusal
        // leaves even its spelling alone.
        BadFolder{"rowsOfAnotherSweepUnderAPlanSpelledOtherwise",
                  [](const fs::path& dir, const fs::path& other) {
                    // 0.10 and 0.50 are equal to 0.1 and 0.5, so the plan passes and the refusal
                    // comes from the rows. The snapshot holds the new spelling, which shows
                    // whether the refused resume rewrote the plan.
                    WriteText(dir / "sweep.txt", Replaced(ReadText(dir / "sweep.txt"), "=0.1,0.5", "=0.10,0.50"));
                    fs::copy_file(other / "runs.csv", dir / "runs.csv", fs::copy_options::overwrite_existing);
                  },
                  "runs.csv line 2 is not a row of this sweep"},
        BadFolder{"roundsRowBeyondThePlan",
                  [](const fs::path& dir, const fs::path&) {
                    const std::string rounds = ReadText(dir / "rounds.csv");
                    // Takes the first row after the header, which is run 0's, drops its one-digit
                    // run number and puts 16 in its place. The runs are numbered 0 to 15, so 16 is
                    // the first number out of range, while the rest of the row stays well formed.
                    WriteText(dir / "rounds.csv", rounds + "16" + Lines(rounds)[1].substr(1) + "\n");
                  },
                  "is not a row of this sweep: run 16 is beyond the 16 runs of the sweep"}),
    [](const ::testing::TestParamInfo<BadFolder>& param) { return param.param.name; });

// The folder and the command differ in pmutation alone, and the message must give both values, the
// folder's first.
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
  // Index 0 is the header and index 1 is run 0, so index 2 is run 1.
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
    // The product and the remainder are taken before '0' is added: at (3, 3), 9 mod 4 is 1, giving
    // '1'.
    for (int X = 1; X <= 50; ++X) text += static_cast<char>('0' + X * Y % 4);
    text += '\n';
  }
  return text;
}

// The first resume has only the folder to go by and must restore each table and picture. The
// second finds the start population changed and must refuse, as new runs would begin from another
// world than those kept.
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
    // Skips the four characters before the run number and reads six digits, so 000003 becomes 3.
    // Pictures of runs 3 and up go, to match the rows cut above.
    if (std::stoi(picture.path().filename().string().substr(4, 6)) >= 3) fs::remove(picture.path());
  }

  const Invocation resumed = Invoke({"sweep", "--resume", "--out", scratch / "out", "--progress", "never"});
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(resumed.err, "");
  EXPECT_EQ(FolderContents(scratch / "out"), whole);

  // The digit at (1, 1) was 1, so writing 3 there is a real change. The file keeps its size and
  // remains a valid population.
  WriteText(scratch / "start.txt", Population().replace(0, 1, "3"));
  // The resume above completed the folder, so it is cut again to leave runs to do.
  WriteText(scratch / "out/runs.csv", FirstRows(whole.at("runs.csv"), 3));
  const Invocation changed = Invoke({"sweep", "--resume", "--out", scratch / "out", "--progress", "never"});
  EXPECT_EQ(changed.exitCode, kExitUsage);
  EXPECT_NE(changed.err.find("start.txt', the world file of the sweep in '"), std::string::npos) << changed.err;
}

TEST(ResumePlan, ImagesArePartOfThePlan) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  // A sweep without pictures records that as well, which gives the resume below something to
  // compare with.
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nimages=no\n"), std::string::npos);
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  const auto before = FolderContents(scratch / "out");
  const Invocation withImages = Invoke(With(CheapSweep(scratch / "out"), {"--resume", "--images"}));
  EXPECT_EQ(withImages.exitCode, kExitUsage);
  EXPECT_NE(withImages.err.find("its sweep.txt has images=no, the command images=yes"), std::string::npos)
      << withImages.err;
  EXPECT_EQ(FolderContents(scratch / "out"), before);
}

// A bare --resume needs a folder that holds a sweep: it would otherwise make
// a default sweep of one run under a seed of the clock. Nothing is made.
TEST(ResumePlan, BareResumeOfAFolderWithoutASweepIsRefused) {
  ScratchDir scratch;
  fs::create_directories(scratch / "lockOnly");
  WriteText(scratch / "lockOnly/.sweep.lock", "");
  // One folder does not exist and the other holds nothing but a lock file; both must get the same
  // message.
  for (const std::string name : {"missing", "lockOnly"}) {
    const auto before = FolderContents(scratch.Path().string());
    const Invocation resumed = Invoke({"sweep", "--resume", "--progress", "never", "--out", scratch / name});
    EXPECT_EQ(resumed.exitCode, kExitUsage) << name;
    EXPECT_EQ(resumed.err, "quillmere-cli: error: '" + scratch / name +
                               "' holds no sweep to resume; give the sweep's settings to start it\n");
    EXPECT_EQ(FolderContents(scratch.Path().string()), before) << name;
    // The refused resume must not create the missing folder either.
    EXPECT_EQ(fs::exists(scratch / name), name == "lockOnly");
  }
}

// Given only some of the plan's options, a resume that differs names the
// part they set, not one left to its default.
TEST(ResumePlan, NamesThePartTheGivenOptionsSet) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "out")).exitCode, kExitOk);
  // The sweep's pmutation and other settings are not given here, yet the message must speak of
  // images, the only part of the plan this command sets.
  const Invocation withImages = Invoke({"sweep", "--resume", "--images", "--out", scratch / "out"});
  EXPECT_EQ(withImages.exitCode, kExitUsage);
  EXPECT_NE(withImages.err.find("its sweep.txt has images=no, the command images=yes"), std::string::npos)
      << withImages.err;
}

// The movies are part of the plan: a bare resume makes them for the runs it
// adds, a resume that asks for other movies is refused, and no run is left
// with part of a movie or none.
TEST(ResumePlan, MoviesArePartOfThePlan) {
  MovieRequest gif;
  gif.format = MovieFormat::kGif;
  if (std::string why; !RunMovieFile::Available(gif, why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  const auto sweep = With(CheapSweep(scratch / "out"), {"--movies", "--movie-format", "gif"});
  ASSERT_EQ(Invoke(sweep).exitCode, kExitOk);
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nmovies=gif\nmovie-fps=10\nmovie-every=0\n"), std::string::npos);
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  // Removes the movies of runs 5 to 15, whose rows were cut. Names carry six digits, so the prefix
  // has five zeros before a one-digit number and four before a two-digit one.
  for (int run = 5; run < 16; ++run) {
    fs::remove(scratch / ((run < 10 ? "out/movies/run-00000" : "out/movies/run-0000") + std::to_string(run) + ".gif"));
  }
  for (const std::string leftover : {"run-000007.gif", "run-000009.gif.tmp"}) {
    WriteText(scratch / ("out/movies/" + leftover), "");  // as a sweep killed mid-run leaves them
  }

  // The refusal is tried first, on the same folder, so the bare resume after it also shows that
  // the folder can still be used.
  const Invocation mp4 = Invoke(Replacing(With(sweep, {"--resume"}), "--movie-format", "mp4"));
  EXPECT_EQ(mp4.exitCode, kExitUsage);
  EXPECT_NE(mp4.err.find("its sweep.txt has movies=gif"), std::string::npos) << mp4.err;

  const Invocation resumed = Invoke({"sweep", "--resume", "--progress", "never", "--out", scratch / "out"});
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  std::vector<std::string> movies;
  for (const auto& entry : fs::directory_iterator(scratch.Path() / "out/movies")) {
    // The empty file planted for run 7 must have been replaced by a real movie.
    EXPECT_GT(entry.file_size(), 0u) << entry.path();
    movies.push_back(entry.path().filename().string());
  }
  std::sort(movies.begin(), movies.end());
  // Exactly 16 entries means that the planted .tmp file is gone too.
  ASSERT_EQ(movies.size(), 16u);
  EXPECT_EQ(movies.front(), "run-000000.gif");
  EXPECT_EQ(movies.back(), "run-000015.gif");
}

// The world file is recorded as an absolute name, so a bare resume from
// another folder reads it again.
TEST(ResumePlan, ABareResumeFromElsewhereFindsTheWorldFile) {
  ScratchDir scratch;
  std::string world;
  for (int line = 0; line < 50; ++line) world += std::string(50, '1') + '\n';
  WriteText(scratch / "world.txt", world);
  const fs::path before = fs::current_path();
  fs::current_path(scratch.Path());
  const Invocation started = Invoke(With(CheapSweep("out"), {"--world", "world.txt"}));
  // The working folder belongs to the whole process. It is put back before the assertion, which
  // leaves the test on failure and would otherwise strand later tests in the scratch folder.
  fs::current_path(before);
  ASSERT_EQ(started.exitCode, kExitOk) << started.err;
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nworld-file=" + scratch / "world.txt" + "\n"),
            std::string::npos);
  WriteText(scratch / "out/runs.csv", FirstRows(ReadText(scratch / "out/runs.csv"), 5));
  const Invocation resumed = Invoke({"sweep", "--resume", "--progress", "never", "--out", scratch / "out"});
  EXPECT_EQ(resumed.exitCode, kExitOk) << resumed.err;
}

// Folders of older versions have no images= line: they resume as before,
// keeping their sweep.txt, but not with --images.
TEST(ResumePlan, AnOlderPlanWithoutImagesResumesAsBefore) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "whole")).exitCode, kExitOk);
  auto whole = FolderContents(scratch / "whole");
  // This edited copy serves twice: it supplies the old folder's plan, and at the end it is the
  // expected result, so a resume that added an images= line would fail.
  whole["sweep.txt"] = Replaced(whole.at("sweep.txt"), "images=no\n", "");
  fs::create_directories(scratch / "old");
  WriteText(scratch / "old/sweep.txt", whole.at("sweep.txt"));
  WriteText(scratch / "old/runs.csv", FirstRows(whole.at("runs.csv"), 7));
  // rounds.csv keeps the rows of all 16 runs though runs.csv holds only 7, so the last comparison
  // would also catch round rows written twice.
  WriteText(scratch / "old/rounds.csv", whole.at("rounds.csv"));

  // This refused resume comes first and must leave the folder fit for the one below.
  EXPECT_EQ(Invoke(With(CheapSweep(scratch / "old"), {"--resume", "--images"})).exitCode, kExitUsage);
  const Invocation resumed = Invoke(With(CheapSweep(scratch / "old"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "old"), whole);
}

// A folder with sweep files but no sweep to go on with gets one reason with
// or without --resume, never a pointer from each to the other.
TEST(ResumePlan, AFolderWithoutASweepToResumeSaysWhyWithOrWithoutResume) {
  struct Stray {
    const char* file;
    std::string says;
  };
  // The first two strays are tables without a plan, the third a file left by a merge; each gets a
  // fresh folder.
  for (const Stray& stray :
       {Stray{"runs.csv", "holds tables but no sweep.txt"}, Stray{"rounds.csv", "holds tables but no sweep.txt"},
        Stray{"sweep.txt.merging", "was stopped before its end; run that merge again"}}) {
    ScratchDir scratch;
    fs::create_directories(scratch / "out");
    WriteText(scratch / ("out/" + std::string(stray.file)), "x\n");
    const auto before = FolderContents(scratch / "out");
    // Both commands run on the same folder, so the second also meets whatever the first left
    // there.
    for (const bool resume : {false, true}) {
      const Invocation sweep =
          Invoke(resume ? With(CheapSweep(scratch / "out"), {"--resume"}) : CheapSweep(scratch / "out"));
      EXPECT_EQ(sweep.exitCode, kExitUsage) << stray.file << resume;
      EXPECT_NE(sweep.err.find(stray.says), std::string::npos) << sweep.err;
      // Advice to add or drop the option would send the user round in a circle, as both forms are
      // refused.
      EXPECT_EQ(sweep.err.find("--resume"), std::string::npos) << sweep.err;
    }
    auto after = FolderContents(scratch / "out");
    after.erase(".sweep.lock");  // taken before the folder is read
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace quillmere::cli
