// SPDX-License-Identifier: MIT
// Two processes on one output folder: the second must refuse at once, name
// the folder, and leave the first one's tables as they are.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The lock as another process's sweep holds it: flock on the lock file.
class HeldLock {
 public:
  HeldLock(const fs::path& dir, int operation) {
    fs::create_directories(dir);
    fd_ = ::open((dir / ".sweep.lock").c_str(), O_RDWR | O_CREAT, 0644);
    EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd_); }

 private:
  int fd_ = -1;
};

struct BusyCase {
  std::string name;
  std::vector<std::string> args;  // OUT: the folder whose lock is held; DONE: a finished sweep
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class FolderInUse : public ::testing::TestWithParam<BusyCase> {};

TEST_P(FolderInUse, ASecondProcessRefusesAtOnceAndChangesNothing) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "done")).exitCode, kExitOk);
  ASSERT_EQ(Invoke(CheapSweep(scratch / "busy")).exitCode, kExitOk);
  std::filesystem::create_directories(scratch / "empty");
  const HeldLock lock(scratch.Path() / "busy", LOCK_EX);
  const auto busy = FolderContents(scratch / "busy");
  const auto done = FolderContents(scratch / "done");

  std::vector<std::string> args = GetParam().args;
  for (auto& a : args) {
    if (a == "BUSY") a = scratch / "busy";
    if (a == "DONE") a = scratch / "done";
    if (a == "EMPTY") a = scratch / "empty";
  }
  ChildProcess second(QUILLMERE_CLI_PATH, args, {.stderrPath = scratch / "stderr.txt"});
  EXPECT_EQ(second.ExitCode(), kExitBusy);
  const std::string err = second.Stderr();
  EXPECT_NE(err.find("'" + scratch / "busy" + "' is in use by another process"), std::string::npos) << err;
  EXPECT_EQ(FolderContents(scratch / "busy"), busy);
  EXPECT_EQ(FolderContents(scratch / "done"), done);
  EXPECT_FALSE(fs::exists(scratch / "empty/sweep.txt"));
}

INSTANTIATE_TEST_SUITE_P(Commands, FolderInUse,
                         ::testing::Values(BusyCase{"resume", With(CheapSweep("BUSY"), {"--resume"})},
                                           BusyCase{"freshSweepOtherSeed",
                                                    Replacing(CheapSweep("BUSY"), "--seed", "1")},
                                           BusyCase{"mergeInto", {"merge", "DONE", "--out", "BUSY"}},
                                           BusyCase{"mergeFrom", {"merge", "BUSY", "--out", "EMPTY"}}),
                         [](const ::testing::TestParamInfo<BusyCase>& param) { return param.param.name; });

// A real sweep stopped while it holds its folder: a resume meanwhile is
// refused; once the sweep is killed its lock is gone, and a resume completes it.
TEST(FolderLock, HeldByARunningSweepAndReleasedWhenItIsKilled) {
  ScratchDir scratch;
  // 1,440 short runs: a second or so on one thread, time enough to stop it.
  const std::vector<std::string> sweep =
      With(Replacing(Replacing(CheapSweep(scratch / "out"), "--replicates", "40"), "--dimsize", "1,2,4"),
           {"--initial-dist", "0.5,0.4,3:1:1:3"});
  ChildProcess first(QUILLMERE_CLI_PATH, With(sweep, {"--threads", "1"}));
  ASSERT_TRUE(WaitFor(first, [&] { return Lines(ReadText(scratch / "out/runs.csv")).size() >= 2; }));
  first.Signal(SIGSTOP);
  const Invocation meanwhile = Invoke(With(sweep, {"--resume"}));
  EXPECT_EQ(meanwhile.exitCode, kExitBusy);
  EXPECT_NE(meanwhile.err.find("is in use by another process"), std::string::npos) << meanwhile.err;
  first.Signal(SIGKILL);
  first.Wait();

  const Invocation resumed = Invoke(With(sweep, {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  ASSERT_EQ(Invoke(Replacing(sweep, "--out", scratch / "whole")).exitCode, kExitOk);
  EXPECT_EQ(FolderContents(scratch / "out"), FolderContents(scratch / "whole"));
}

}  // namespace
}  // namespace quillmere::cli
