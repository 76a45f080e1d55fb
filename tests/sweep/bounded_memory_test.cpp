// SPDX-License-Identifier: MIT
// A sweep of ten billion runs, started and resumed in a process whose memory
// is limited: the runs to do are found one at a time, never listed.

#include <gtest/gtest.h>

#include "sweep_fixtures.h"
#include "tests/support/child_process.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

using namespace testing;

constexpr rlim_t kAddressSpace = rlim_t{512} << 20;  // well above the process's own needs (about 210 MiB)
constexpr long kPeakKiB = 64 * 1024;                 // resident memory seen: under 20 MiB

std::string Listed(int count, const std::function<std::string(int)>& entry) {
  std::string list;
  for (int i = 1; i <= count; ++i) list += (i > 1 ? "," : "") + entry(i);
  return list;
}

// 100 round limits x 100 probabilities x 10^6 replicates.
std::vector<std::string> TenBillionRuns(const std::string& out) {
  return {"sweep",
          "--rounds",
          Listed(100, [](int i) { return std::to_string(i); }),
          "--pmutation",
          Listed(100, [](int i) { return i == 100 ? std::string("1") : (i < 10 ? "0.0" : "0.") + std::to_string(i); }),
          "--replicates",
          "1000000",
          "--distance",
          "nb",
          "--seed",
          "1",
          "--threads",
          "2",
          "--progress",
          "never",
          "--out",
          out};
}

std::size_t Rows(const std::string& path) { return Lines(ReadText(path)).size() - 1; }

// Runs some rows beyond `rows` and is killed; false when it ended by itself.
bool RunSomeAndKill(const std::vector<std::string>& args, const std::string& runs, std::size_t rows) {
  ChildProcess sweep(QUILLMERE_CLI_PATH, args, {.addressSpace = kAddressSpace});
  const bool ran = WaitFor(sweep, [&] { return std::filesystem::exists(runs) && Rows(runs) >= rows + 3; });
  EXPECT_LT(sweep.PeakKiB(), kPeakKiB);
  sweep.Signal(SIGKILL);
  return ran && WIFSIGNALED(sweep.Wait());
}

TEST(BoundedMemory, TenBillionRunsStartAndResume) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no memory limit can be set";
  ScratchDir scratch;
  const auto sweep = TenBillionRuns(scratch / "out");
  ASSERT_TRUE(RunSomeAndKill(sweep, scratch / "out/runs.csv", 0)) << "the sweep did not start";
  EXPECT_NE(ReadText(scratch / "out/sweep.txt").find("\nruns=10000000000\n"), std::string::npos);
  const std::size_t before = Rows(scratch / "out/runs.csv");
  ASSERT_TRUE(RunSomeAndKill(With(sweep, {"--resume"}), scratch / "out/runs.csv", before)) << "no resume";

  const auto rows = Lines(ReadText(scratch / "out/runs.csv"));
  for (std::size_t run = 0; run + 2 < rows.size(); ++run) {  // the last row may be cut
    ASSERT_EQ(Fields(rows[run + 1])[0], std::to_string(run));
  }
}

}  // namespace
}  // namespace quillmere::cli
