// SPDX-License-Identifier: MIT
// `run --change ROUND:SETTING=VALUE`: a setting changed between rounds, its
// value per round a last column of the table, the changes still to come
// carried on by a checkpoint.

#include <gtest/gtest.h>

#include <filesystem>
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

// Runs the command line in pairs and compares the CSV tables that come back on standard output.
// Lines cuts captured text into rows, and the two field helpers split a row at its last comma, so
// the added column can be checked apart from the columns a plain run also has. The comparisons
// need every run to start from the same seed. The last test reads the error text instead, where
// only the first line has to match.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// With no comma, rfind gives npos and npos + 1 wraps to 0, so the whole line comes back.
std::string LastField(const std::string& line) { return line.substr(line.rfind(',') + 1); }

// The line without its last field.
std::string WithoutLastField(const std::string& line) { return line.substr(0, line.rfind(',')); }

const std::vector<std::string> kRun{"run", "--seed", "3"};

TEST(ChangeOption, TheSettingChangesAfterItsRoundAndTheTableSaysItsValueEachRound) {
  const Invocation plain = Invoke(With(kRun, {"--rounds", "30", "--csv", "-"}));
  const Invocation changed = Invoke(With(kRun, {"--rounds", "30", "--change", "12:pmutation=0.1", "--csv", "-"}));
  ASSERT_EQ(changed.exitCode, kExitOk) << changed.err;
  const std::vector<std::string> rows = Lines(changed.out);
  const std::vector<std::string> plainRows = Lines(plain.out);
  ASSERT_EQ(LastField(rows[0]), "pmutation");
  EXPECT_EQ(WithoutLastField(rows[0]), plainRows[0]);
  // rows[0] is the header, so round r stands in rows[r + 1]; the bound round + 1 keeps the index
  // inside the table.
  for (std::size_t round = 0; round + 1 < rows.size(); ++round) {
    // A change given for round 12 acts after it: round 12 still shows 0.5 and round 13 is the
    // first to show 0.1.
    EXPECT_EQ(LastField(rows[round + 1]), round <= 12 ? "0.5" : "0.1") << "round " << round;
    // The rounds before the change are the unchanged run's.
    if (round <= 12) {
      EXPECT_EQ(WithoutLastField(rows[round + 1]), plainRows[round + 1]) << "round " << round;
    }
  }
  // rows[14] is round 13, the first played with the new value. Without this check, a change that
  // is only printed in the column and never applied would pass.
  EXPECT_NE(WithoutLastField(rows[14]), plainRows[14]);
}

// Split by a checkpoint before its changes, the run goes on with them.
TEST(ChangeOption, ACheckpointCarriesTheChangesStillToCome) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillmere_change_option";
  std::filesystem::create_directories(dir);
  const std::string checkpoint = (dir / "ten.cp").string();
  // Both rounds lie after the split at 10, so neither change has happened when the checkpoint is
  // written.
  const std::vector<std::string> changes{"--change", "12:pmutation=0.1", "--change", "20:distance=2"};
  const Invocation whole = Invoke(With(With(kRun, changes), {"--rounds", "30", "--csv", "-"}));
  const Invocation first =
      Invoke(With(With(kRun, changes), {"--rounds", "10", "--checkpoint", checkpoint, "--csv", "-"}));
  // No --change is given here, so the changes can only come from the checkpoint. --rounds 30 is
  // the limit of the whole run, not a number of further rounds.
  const Invocation rest = Invoke({"run", "--from", checkpoint, "--rounds", "30", "--csv", "-"});
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // folder behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(first.exitCode, kExitOk) << first.err;
  ASSERT_EQ(rest.exitCode, kExitOk) << rest.err;
  const std::vector<std::string> wholeRows = Lines(whole.out);
  std::vector<std::string> split = Lines(first.out);
  const std::vector<std::string> restRows = Lines(rest.out);
  // The second table repeats the header, which is skipped so that the joined rows can equal the
  // whole table.
  split.insert(split.end(), restRows.begin() + 1, restRows.end());
  EXPECT_EQ(split, wholeRows);
  // The 19 characters are the length of ",pmutation,distance": two changed settings give two
  // columns at the end.
  EXPECT_EQ(wholeRows[0].substr(wholeRows[0].size() - 19), ",pmutation,distance");
}

TEST(ChangeOption, RefusesInOneLineWhatCannotChangeOrBeAValue) {
  const struct {
    std::vector<std::string> changes;
    const char* says;
  } cases[] = {
      {{"--change", "5:dimsize=3"},
       "--change: 'dimsize' is not a setting that may change between rounds (pmutation, distance)"},
      {{"--change", "5:pmutation=1.5"}, "--change: pmutation: '1.5' is not a probability from 0 to 1"},
      {{"--change", "five:pmutation=0.1"}, "--change: 'five' is not a round from 0"},
      {{"--change", "5-pmutation=0.1"}, "--change: '5-pmutation=0.1' is not ROUND:SETTING=VALUE"},
      {{"--change", "5:pmutation=0.1", "--change", "5:pmutation=0.2"},
       "--change: pmutation is changed twice after round 5"},
  };
  for (const auto& c : cases) {
    const Invocation refused = Invoke(With(kRun, c.changes));
    EXPECT_EQ(refused.exitCode, kExitUsage) << c.says;
    EXPECT_EQ(Lines(refused.err).front(), std::string("quillmere-cli: error: ") + c.says);
  }
}

}  // namespace
}  // namespace quillmere::cli
