// SPDX-License-Identifier: MIT
// A run split by a checkpoint and continued with --from equals the run made
// whole: its log, its table of rounds and its final population.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli/exit_codes.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {
namespace {

using testing::Invocation;
using testing::Invoke;
using testing::With;

// Makes runs that write checkpoints, continues them with --from and compares the results byte by
// byte with uninterrupted runs; other tests check refusals, a failed write, and pipes and links as
// targets. Each test owns a Scratch folder that lives as long as the test body, and all its files
// are named through it. ReadText and Rows turn the files into strings for comparison. The
// comparisons rest on runs with equal seed and settings giving identical bytes.
class Scratch {
 public:
  Scratch() {
    // The running test's name keeps tests apart. For a parameterized test it contains a slash, as
    // in "EqualsTheWholeRunInEveryOutput/Middle", which makes a nested folder; create_directories
    // makes both levels.
    path_ = std::filesystem::temp_directory_path() /
            ("quillmere_checkpoint_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run that was killed may have left, so an old file can't satisfy a
    // check.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Runs on an early return from a failed ASSERT too.
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A file that can't be opened reads as an empty string, with no error. SplitRun relies on this
// where no population is dumped.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without its first line (a table's header).
std::string Rows(const std::string& table) { return table.substr(table.find('\n') + 1); }

struct SplitCase {
  // Also becomes the test's name suffix, so it must be unique and made of characters GoogleTest
  // allows in names.
  std::string name;
  // Given to the whole run and to the first part only; the second part takes them from the
  // checkpoint.
  std::vector<std::string> settings;
  int split;          // rounds of the first part
  bool world = true;  // population files hold DimSize 1 to 4
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitRun : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRun, EqualsTheWholeRunInEveryOutput) {
  const SplitCase& c = GetParam();
  Scratch scratch;
  const std::vector<std::string> whole = With({"run", "--seed", "77", "--rounds", "12"}, c.settings);
  const std::vector<std::string> dump = {"--dump-world", scratch / "all.txt"};
  const Invocation all =
      Invoke(With(With(whole, {"--csv", scratch / "all.csv"}), c.world ? dump : std::vector<std::string>{}));
  ASSERT_EQ(all.exitCode, kExitOk) << all.err;

  const std::vector<std::string> first =
      With({"run", "--seed", "77", "--rounds", std::to_string(c.split), "--checkpoint", scratch / "cp"}, c.settings);
  const Invocation part1 = Invoke(With(first, {"--csv", scratch / "part1.csv"}));
  ASSERT_EQ(part1.exitCode, kExitOk) << part1.err;
  const std::vector<std::string> dump2 = {"--dump-world", scratch / "part2.txt"};
  // --rounds is again 12, the limit of the whole run: for a split at 6 the second part plays the
  // six rounds left.
  const Invocation part2 =
      Invoke(With({"run", "--from", scratch / "cp", "--rounds", "12", "--csv", scratch / "part2.csv"},
                  c.world ? dump2 : std::vector<std::string>{}));
  ASSERT_EQ(part2.exitCode, kExitOk) << part2.err;

  // The first part's log up to its closing line, then the second's.
  const std::string closing = "Normal End of Job\n";
  std::string joined = part1.out;
  // Only the end of a whole run has the closing line, so the first part's must go before the logs
  // are joined.
  if (joined.ends_with(closing)) joined.resize(joined.size() - closing.size());
  EXPECT_EQ(joined + part2.out, all.out);
  // Both tables have a header; Rows drops the second one, so the joined text has it once, as
  // all.csv does.
  EXPECT_EQ(ReadText(scratch / "part1.csv") + Rows(ReadText(scratch / "part2.csv")), ReadText(scratch / "all.csv"));
  // With world false neither file is written, and the check holds as "" equals "".
  EXPECT_EQ(ReadText(scratch / "part2.txt"), ReadText(scratch / "all.txt"));
}

// Split after round 1, in the middle, at the last round before a stop and at
// the stop itself (nothing is left then: the second part ends at once).
INSTANTIATE_TEST_SUITE_P(
    Splits, SplitRun,
    ::testing::Values(SplitCase{"AfterRound1", {"--distance", "nb"}, 1}, SplitCase{"Middle", {}, 6},
                      SplitCase{"LastRound", {"--distance", "0", "--pmutation", "0.1"}, 11},
                      SplitCase{"BeyondAStop", {"--distance", "nb", "--pmutation", "0.05"}, 12},
                      SplitCase{"OtherTorus", {"--size", "31", "--radius", "7", "--dimsize", "3"}, 5},
                      SplitCase{"ManyStrategies", {"--dimsize", "8", "--initial-dist", "2:2:2:2"}, 4, false}),
    [](const ::testing::TestParamInfo<SplitCase>& c) { return c.param.name; });

TEST(Checkpoint, EveryNRoundsAndAtTheEndEachEqualToTheRunStoppedThere) {
  Scratch scratch;
  // Seven is not a multiple of three: the last periodic checkpoint falls on round 6, and one more
  // must follow at the end. Without it, cp would hold round 6 and differ from the file written at
  // round 7.
  const Invocation every =
      Invoke({"run", "--seed", "5", "--rounds", "7", "--checkpoint", scratch / "cp", "--checkpoint-every", "3"});
  ASSERT_EQ(every.exitCode, kExitOk) << every.err;
  const Invocation atEnd = Invoke({"run", "--seed", "5", "--rounds", "7", "--checkpoint", scratch / "end"});
  ASSERT_EQ(atEnd.exitCode, kExitOk);
  EXPECT_EQ(ReadText(scratch / "cp"), ReadText(scratch / "end"));
  // The temporary name must be gone once the checkpoint has been renamed into place.
  EXPECT_FALSE(std::filesystem::exists(scratch / "cp.tmp"));
}

TEST(Checkpoint, RefusesWhatWouldNotBeTheSameRun) {
  Scratch scratch;
  ASSERT_EQ(Invoke({"run", "--seed", "5", "--rounds", "6", "--checkpoint", scratch / "cp"}).exitCode, kExitOk);
  std::string bytes = ReadText(scratch / "cp");
  {
    std::ofstream damaged(scratch / "damaged", std::ios::binary);
    // Flips one bit of the middle byte and keeps the length, so only a check of the content can
    // notice it.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    damaged << bytes;
    std::ofstream cut(scratch / "cut", std::ios::binary);
    // The first third ends before the flipped byte, so this file is merely too short and tests
    // truncation alone.
    cut << bytes.substr(0, bytes.size() / 3);
  }
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--from", scratch / "cp", "--distance", "nb"}, "--from: a run going on from a checkpoint takes its settings"},
      {{"--from", scratch / "cp", "--seed", "3"}, "--seed is refused"},
      {{"--from", scratch / "cp", "--map-png", scratch / "m.png"}, "--map-png is refused"},
      {{"--from", scratch / "cp", "--rounds", "5"}, "the checkpoint is at round 6, past a round limit of 5"},
      {{"--from", scratch / "damaged"}, "--from: checkpoint " + scratch / "damaged"},
      {{"--from", scratch / "cut"}, "--from: checkpoint " + scratch / "cut"},
      {{"--from", scratch / "missing"}, "--from: cannot open checkpoint"},
      {{"--checkpoint-every", "2"}, "--checkpoint-every requires --checkpoint"},
  };
  for (const Case& c : cases) {
    const Invocation run = Invoke(With({"run"}, c.args));
    // Every case is a usage error, the unreadable checkpoints included, and the empty output below
    // shows that it is found before the log begins.
    EXPECT_EQ(run.exitCode, kExitUsage) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

// Each refusal gives its own reason: a setting is the checkpoint's, a picture would lack rounds.
TEST(Checkpoint, ARefusalBesideFromSaysWhyOfTheOptionRefused) {
  Scratch scratch;
  ASSERT_EQ(Invoke({"run", "--seed", "5", "--rounds", "2", "--quiet", "--checkpoint", scratch / "cp"}).exitCode,
            kExitOk);
  const std::string setting = "a run going on from a checkpoint takes its settings, seed and population; ";
  const std::string picture =
      " is refused: pictures and movies of a run going on from a checkpoint would lack its "
      "first rounds\n";
  // Nothing creates w.txt, so the expected text also shows that the option is refused before its
  // file is looked for.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--seed", "3"}, setting + "--seed is refused\n"},
      {{"--size", "60"}, setting + "--size is refused\n"},
      {{"--world", scratch / "w.txt"}, setting + "--world is refused\n"},
      {{"--map-png", scratch / "m.png"}, "--map-png" + picture},
      {{"--movie", scratch / "m.gif"}, "--movie" + picture},
  };
  for (const auto& [args, says] : cases) {
    const Invocation run = Invoke(With({"run", "--from", scratch / "cp"}, args));
    EXPECT_EQ(run.exitCode, kExitUsage) << says;
    // Compares the whole error text, so any further line, such as a usage hint, would fail here.
    EXPECT_EQ(run.err, "quillmere-cli: error: --from: " + says) << args.front();
  }
}

TEST(Checkpoint, AnUnwritableCheckpointFailsAfterACompleteLog) {
  const Invocation run = Invoke({"run", "--seed", "5", "--rounds", "2", "--checkpoint", "/nonexistent-dir/cp"});
  // An I/O error, not a usage error: the folder's absence shows only when the checkpoint is
  // written, after the rounds have been played and logged.
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_TRUE(run.out.ends_with("Normal End of Job\n"));
  EXPECT_NE(run.err.find("cannot write '/nonexistent-dir/cp': No such file or directory"), std::string::npos)
      << run.err;
}

// A checkpoint into a pipe or a device goes there, as the other outputs do;
// only a regular file is replaced by the renaming that keeps a kill from
// leaving half a checkpoint.
TEST(Checkpoint, IntoAPipeOrThroughALinkWritesThereAndReplacesNothing) {
  Scratch scratch;
  // Ends with --checkpoint, so each call appends just the path to write to.
  const std::vector<std::string> run{"run", "--seed", "1", "--rounds", "5", "--quiet", "--checkpoint"};
  ASSERT_EQ(Invoke(With(run, {scratch / "file.cp"})).exitCode, kExitOk);
  const std::string checkpoint = ReadText(scratch / "file.cp");

  ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
  // O_NONBLOCK lets the open return though no writer exists yet, and having a reader open keeps
  // the run's own open for writing from blocking.
  const int reader = ::open((scratch / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Nothing reads until Invoke returns, so the checkpoint must fit into the pipe's buffer; a
  // larger one would block the test.
  EXPECT_EQ(Invoke(With(run, {scratch / "fifo"})).exitCode, kExitOk);
  std::string piped;
  char chunk[4096];
  // Stops at 0, when the pipe is empty and its writer has closed, and also at -1.
  for (ssize_t got = 0; (got = ::read(reader, chunk, sizeof chunk)) > 0;) piped.append(chunk, got);
  ::close(reader);
  EXPECT_EQ(piped, checkpoint);
  // A rename onto this path would have left a regular file in place of the pipe.
  EXPECT_TRUE(std::filesystem::is_fifo(scratch / "fifo"));

  // Through a link: to a device (which must stay one) and to a regular file (which takes the checkpoint).
  std::filesystem::create_symlink("/dev/null", scratch / "null-link");
  // target.cp doesn't exist yet; writing through the link has to create it.
  std::filesystem::create_symlink(scratch / "target.cp", scratch / "file-link");
  for (const char* link : {"null-link", "file-link"}) {
    EXPECT_EQ(Invoke(With(run, {scratch / link})).exitCode, kExitOk) << link;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / link)) << link;
    // A leftover here would mean that the link's own path had been taken for a regular file to
    // replace.
    EXPECT_FALSE(std::filesystem::exists(scratch / (std::string(link) + ".tmp"))) << link;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(ReadText(scratch / "target.cp"), checkpoint);
}

}  // namespace
}  // namespace quillmere::cli
