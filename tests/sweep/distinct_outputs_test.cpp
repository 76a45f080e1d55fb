// SPDX-License-Identifier: MIT
// One file named by two outputs, however it is spelled, is refused before
// the run: one of the two would be lost.

#include <gtest/gtest.h>

#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Gives two output options the same destination and checks that the command is refused with a
// usage error before anything is written. Each case runs in its own scratch folder, which holds a
// subfolder, a symbolic link to it and a file with two hard-linked names. The placeholder D/ is
// expanded both in the arguments and in the expected message.
struct TwoOutputs {
  std::vector<std::string> args;  // after "run --seed 1 --rounds 2 --quiet"; D/ is the scratch folder
  std::string says;
};

TEST(DistinctOutputs, OneFileGivenToTwoOutputsIsRefusedBeforeTheRun) {
  // Identical spellings are reported as "both name", different spellings of one file as "are one
  // file". The options are named in a fixed order, not as typed: the first case gives
  // --correlation first, yet the message starts with --region-sizes.
  const TwoOutputs cases[] = {
      {{"--correlation", "D/x", "--region-sizes", "D/x"}, "--region-sizes and --correlation both name 'D/x'"},
      {{"--checkpoint", "D/x", "--csv", "D/x"}, "--csv and --checkpoint both name 'D/x'"},
      {{"--csv", "D/x.csv", "--dump-world", "D/x.csv"}, "--dump-world and --csv both name 'D/x.csv'"},
      {{"--csv", "D/x", "--correlation", "D/./x"}, "--csv 'D/x' and --correlation 'D/./x' are one file"},
      {{"--dump-world", "D/sub/../x", "--checkpoint", "D/x"}, "are one file"},
      {{"--region-sizes", "D/link/x", "--correlation", "D/sub/x"}, "are one file"},
      {{"--csv", "D/existing", "--checkpoint", "D/hard-link"}, "are one file"},
      {{"--csv", "-", "--dump-world", "-"}, "--dump-world and --csv cannot both write to standard output"},
  };
  for (const TwoOutputs& c : cases) {
    ScratchDir scratch;
    fs::create_directory(scratch / "sub");
    fs::create_directory_symlink(scratch / "sub", scratch / "link");
    WriteText(scratch / "existing", "kept\n");
    fs::create_hard_link(scratch / "existing", scratch / "hard-link");
    std::vector<std::string> args{"run", "--seed", "1", "--rounds", "2", "--quiet"};
    for (std::string arg : c.args) args.push_back(arg.starts_with("D/") ? scratch / arg.substr(2) : arg);
    const Invocation run = Invoke(args);
    EXPECT_EQ(run.exitCode, kExitUsage) << c.says;
    std::string says = c.says;
    // Each pass swaps the D after a quote for the scratch path. The loop ends because that quote
    // is then followed by the path and no longer matches.
    for (std::size_t at; (at = says.find("'D/")) != std::string::npos;)
      says.replace(at + 1, 1, scratch.Path().string());
    EXPECT_TRUE(run.err.starts_with("quillmere-cli: error: ")) << run.err;
    EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // sub/x also covers the case that goes through the symbolic link.
    EXPECT_FALSE(fs::exists(scratch / "x") || fs::exists(scratch / "x.csv") || fs::exists(scratch / "sub/x"));
    // The hard-linked file already exists, so the comparison must not truncate it.
    EXPECT_EQ(ReadText(scratch / "existing"), "kept\n");
  }
}

TEST(DistinctOutputs, StatsRefusesOneFileForBothMeasures) {
  ScratchDir scratch;
  // The world file really exists, so the refusal cannot come from an unreadable input.
  WriteText(scratch / "world.txt", "0101\n1010\n0101\n1010\n0101\n");
  const Invocation stats =
      Invoke({"stats", scratch / "world.txt", "--region-sizes", scratch / "m.csv", "--correlation", scratch / "m.csv"});
  EXPECT_EQ(stats.exitCode, kExitUsage);
  EXPECT_NE(stats.err.find("--region-sizes and --correlation both name"), std::string::npos) << stats.err;
  EXPECT_EQ(stats.out, "");
  EXPECT_FALSE(fs::exists(scratch / "m.csv"));
}

}  // namespace
}  // namespace quillmere::cli
