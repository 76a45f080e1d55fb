// SPDX-License-Identifier: MIT
// Writes that fail: each must name the file and the system's reason, exit 1,
// and leave nothing that a resume would take for finished.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstring>

#include "experiments/outputs/run_images.h"
#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::vector<std::string> kCheapRun{"run", "--distance", "nb", "--rounds", "3", "--seed", "9"};

struct FullOutput {
  std::string name;
  std::vector<std::string> options;  // of `run`
  std::string says;                  // after "quillmere-cli: "
};

void PrintTo(const FullOutput& c, std::ostream* os) { *os << c.name; }

class RunOutputOnAFullDevice : public ::testing::TestWithParam<FullOutput> {};

TEST_P(RunOutputOnAFullDevice, NamesTheFileAndTheReasonAfterACompleteLog) {
  const bool picture = GetParam().options.front().ends_with("-png");
  if (std::string why; picture && !RunImages::Available(why)) GTEST_SKIP() << why;
  const Invocation run = Invoke(With(kCheapRun, GetParam().options));
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_EQ(Lines(run.out).back(), "Normal End of Job");
  EXPECT_NE(run.err.find("quillmere-cli: error: " + GetParam().says + ": No space left on device\n"), std::string::npos)
      << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RunOutputOnAFullDevice,
    ::testing::Values(FullOutput{"table", {"--csv", "/dev/full"}, "cannot write the table of rounds to '/dev/full'"},
                      FullOutput{"world", {"--dump-world", "/dev/full"}, "cannot write world to '/dev/full'"},
                      FullOutput{"map", {"--map-png", "/dev/full"}, "cannot write map image to '/dev/full'"},
                      FullOutput{"chart", {"--chart-png", "/dev/full"}, "cannot write chart image to '/dev/full'"}),
    [](const ::testing::TestParamInfo<FullOutput>& param) { return param.param.name; });

class RunStdoutOnAFullDevice : public ::testing::TestWithParam<FullOutput> {};

TEST_P(RunStdoutOnAFullDevice, ExitsOneNamingStandardOutput) {
  ScratchDir scratch;
  ChildProcess run(QUILLMERE_CLI_PATH, With(kCheapRun, GetParam().options),
                   {.stdoutPath = "/dev/full", .stderrPath = scratch / "stderr.txt"});
  EXPECT_EQ(run.ExitCode(), kExitIoError);
  // Data on stdout sends the log to stderr, before the one error line.
  const std::string error = "quillmere-cli: error: cannot write to standard output: No space left on device\n";
  const std::string log = GetParam().name == "log" ? "" : Invoke(kCheapRun).out;
  EXPECT_EQ(run.Stderr(), log + error);
}

INSTANTIATE_TEST_SUITE_P(Stdout, RunStdoutOnAFullDevice,
                         ::testing::Values(FullOutput{"log", {}, ""}, FullOutput{"table", {"--csv"}, ""},
                                           FullOutput{"world", {"--dump-world", "-"}, ""}),
                         [](const ::testing::TestParamInfo<FullOutput>& param) { return param.param.name; });

// Whatever the command writes on standard output, a full device is said so.
TEST(StdoutOnAFullDevice, EveryCommandSaysSoAndExitsOne) {
  ScratchDir scratch;
  std::string world;
  for (int line = 0; line < 50; ++line) world += std::string(50, '3') + '\n';
  WriteText(scratch / "world.txt", world);
  const std::vector<std::string> commands[] = {{"stats", scratch / "world.txt"}, {"--help"}, {"sweep", "--help"}};
  for (const auto& args : commands) {
    ChildProcess command(QUILLMERE_CLI_PATH, args, {.stdoutPath = "/dev/full", .stderrPath = scratch / "stderr.txt"});
    EXPECT_EQ(command.ExitCode(), kExitIoError) << args.front();
    EXPECT_EQ(command.Stderr(), "quillmere-cli: error: cannot write to standard output: No space left on device\n");
  }
}

// Run 2's map cannot be written: runs 0 and 1 stay finished, run 2 does not
// count as finished, and a resume once the picture can be written completes
// the sweep.
TEST(SweepWriteFailure, ARunWhosePictureFailsIsNotRecorded) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ScratchDir scratch;
  const std::vector<std::string> sweep{"sweep",      "--rounds", "1",    "--distance", "nb", "--replicates",
                                       "4",          "--seed",   "5",    "--threads",  "1",  "--images",
                                       "--progress", "never",    "--out"};
  fs::create_directories(scratch / "out/images");
  const std::string blocked = scratch / "out/images/run-000002-map.png";
  fs::create_symlink("/dev/full", blocked);
  const Invocation failed = Invoke(With(sweep, {scratch / "out"}));
  EXPECT_EQ(failed.exitCode, kExitIoError);
  EXPECT_EQ(failed.err, "quillmere-cli: error: cannot write map image to '" + blocked + "': No space left on device\n");
  const auto runs = Lines(ReadText(scratch / "out/runs.csv"));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(Fields(runs[2])[0], "1");
  EXPECT_EQ(Lines(ReadText(scratch / "out/rounds.csv")).size(), 1u + 2 * 2);

  fs::remove(blocked);
  const Invocation resumed = Invoke(With(sweep, {scratch / "out", "--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  ASSERT_EQ(Invoke(With(sweep, {scratch / "whole"})).exitCode, kExitOk);
  EXPECT_EQ(FolderContents(scratch / "out"), FolderContents(scratch / "whole"));
}

// A tmpfs of a given size, mounted over a folder while the object lives.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(const std::string& dir) : dir_(dir) { fs::create_directories(dir); }
  ~SmallFilesystem() {
    if (mounted_) ::umount(dir_.c_str());
  }
  // Empty when mounted (or resized), else why not.
  std::string Resize(std::uint64_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", mounted_ ? MS_REMOUNT : 0, options.c_str()) != 0) {
      return std::strerror(errno);
    }
    mounted_ = true;
    return {};
  }

 private:
  std::string dir_;
  bool mounted_ = false;
};

std::uint64_t Pages(std::uint64_t bytes) { return (bytes + 4095) / 4096; }

// A run's table of rounds that does not fit the disk leaves the table of an
// earlier run under that name as it was, and no part of the new one.
TEST(RunWriteFailure, AFullFilesystemKeepsTheEarlierTableOfRounds) {
  ScratchDir scratch;
  SmallFilesystem small(scratch / "small");
  if (const std::string why = small.Resize(4 * 4096); !why.empty()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "); the full-disk case is left untested";
  }
  const std::string table = scratch / "small/rounds.csv";
  const std::string earlier(4 * 4096 - 100, 'x');  // leaves no room for a second table
  WriteText(table, earlier);
  const Invocation run =
      Invoke({"run", "--distance", "nb", "--pmutation", "0.2", "--rounds", "1000", "--seed", "3", "--csv", table});
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_NE(run.err.find("cannot write the table of rounds to '" + table + "': No space left on device"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(ReadText(table) == earlier);
  EXPECT_FALSE(fs::exists(table + ".tmp"));
}

// The disk fills up during a sweep; the resume, given room for the rest of
// the tables but not for a second copy of them, repairs the cut tables in
// place and completes them.
TEST(SweepWriteFailure, AFullFilesystemThenAResumeWithRoomForTheRestOnly) {
  ScratchDir scratch;
  const auto sweep = Replacing(CheapSweep(scratch / "small/out"), "--replicates", "24");
  ASSERT_EQ(Invoke(Replacing(sweep, "--out", scratch / "whole")).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "whole");
  const std::uint64_t rounds = Pages(whole.at("rounds.csv").size());
  const std::uint64_t needed = rounds + Pages(whole.at("runs.csv").size()) + Pages(whole.at("sweep.txt").size());
  ASSERT_GE(rounds, 8u);

  SmallFilesystem small(scratch / "small");
  if (const std::string why = small.Resize((needed - 3) * 4096); !why.empty()) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "); the full-disk case is left untested";
  }
  const Invocation full = Invoke(sweep);
  EXPECT_EQ(full.exitCode, kExitIoError);
  EXPECT_EQ(full.err.rfind("quillmere-cli: error: cannot write '" + scratch / "small/out/", 0), 0u) << full.err;
  EXPECT_NE(full.err.find(".csv': No space left on device\n"), std::string::npos) << full.err;

  ASSERT_EQ(small.Resize((needed + 1) * 4096), "");
  const Invocation resumed = Invoke(With(sweep, {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "small/out"), whole);
}

}  // namespace
}  // namespace quillmere::cli
