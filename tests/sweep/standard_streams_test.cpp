// SPDX-License-Identifier: MIT
// "-" is standard output for every output that can go there and standard
// input for every input, as it always was for --csv, --dump-world and
// `stats -`; an option that cannot take it refuses it in one line.

#include <gtest/gtest.h>

#include "experiments/outputs/run_images.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Runs the same command twice, once with a named file and once with "-", and requires the same
// bytes from both. Outputs are compared with the file's contents and inputs by what the command
// makes of them. Further tests resume a sweep whose population came from standard input, write a
// batch script to standard output, and check the refusals. These arguments fix the seed, since two
// runs can be compared only if they make the same random choices.
const std::vector<std::string> kRun{"run", "--seed", "1", "--rounds", "3"};

TEST(StandardStreams, EveryOutputOfRunGivenDashGoesToStandardOutputTheLogToStderr) {
  std::vector<std::string> options{"--csv", "--dump-world", "--region-sizes", "--correlation"};
  // The picture options join the list only where pictures can be made; the text outputs are tested
  // regardless.
  if (std::string why; experiments::RunImages::Available(why))
    options.insert(options.end(), {"--map-png", "--chart-png"});
  for (const std::string& option : options) {
    ScratchDir scratch;
    const Invocation toFile = Invoke(With(kRun, {option, scratch / "file"}));
    ASSERT_EQ(toFile.exitCode, kExitOk) << option << toFile.err;
    const Invocation toStdout = Invoke(With(kRun, {option, "-"}));
    ASSERT_EQ(toStdout.exitCode, kExitOk) << option << toStdout.err;
    EXPECT_EQ(toStdout.out, ReadText(scratch / "file")) << option;
    // With a file named, the log goes to standard output. With "-" the same log must appear on
    // stderr, so that the data can be piped on without it.
    EXPECT_EQ(toStdout.err, toFile.out) << option << ": the log moves to stderr";
    // A "-" taken as a plain file name would leave such a file in the working folder.
    EXPECT_FALSE(fs::exists("-")) << option;
  }
}

TEST(StandardStreams, EveryInputGivenDashIsReadFromStandardInput) {
  ScratchDir scratch;
  // One run supplies both the population and the checkpoint that the cases below read.
  ASSERT_EQ(
      Invoke(With(kRun, {"--quiet", "--dump-world", scratch / "world.txt", "--checkpoint", scratch / "cp"})).exitCode,
      kExitOk);
  WriteText(scratch / "design.csv", "pmutation\n0.1\n0.2\n");
  struct Input {
    std::vector<std::string> args;  // FILE: the file, or "-" with the file on standard input
    // The named file; its text is also what the second command gets on standard input.
    std::string file;
    // A file in the output folder, or empty when the result to compare is standard output.
    std::string result;  // what both write
  };
  const Input inputs[] = {
      {{"run", "--world", "FILE", "--seed", "2", "--rounds", "2", "--csv", "-"}, scratch / "world.txt", ""},
      {{"run", "--from", "FILE", "--rounds", "5", "--csv", "-"}, scratch / "cp", ""},
      {{"sweep", "--points", "FILE", "--rounds", "2", "--seed", "3", "--progress", "never", "--out", "OUT"},
       scratch / "design.csv",
       "runs.csv"},
      {{"sweep", "--world", "FILE", "--rounds", "2", "--seed", "3", "--progress", "never", "--out", "OUT"},
       scratch / "world.txt",
       "runs.csv"},
      {{"stats", "FILE"}, scratch / "world.txt", ""},
  };
  for (const Input& input : inputs) {
    // Fresh for each input, as two of the sweeps would otherwise share the same output folders.
    ScratchDir outs;
    std::vector<std::string> fromFile = input.args;
    std::vector<std::string> fromStdin = input.args;
    for (std::size_t a = 0; a < fromFile.size(); ++a) {
      // The comma joins two assignments under one if, so both argument lists change at the same
      // position.
      if (fromFile[a] == "FILE") fromFile[a] = input.file, fromStdin[a] = "-";
      if (fromFile[a] == "OUT") fromFile[a] = outs / "by-name", fromStdin[a] = outs / "by-stdin";
    }
    const Invocation byName = Invoke(fromFile);
    ASSERT_EQ(byName.exitCode, kExitOk) << input.args[1] << byName.err;
    const Invocation byStdin = Invoke(fromStdin, ReadText(input.file));
    ASSERT_EQ(byStdin.exitCode, kExitOk) << input.args[1] << byStdin.err;
    if (input.result.empty()) {
      std::string expected = byName.out;  // stats names the file in its first column
      // Each replacement removes one copy of the name and "-" cannot bring it back, so the search
      // from the start ends. Where the output does not name the file, nothing changes.
      for (std::size_t at; (at = expected.find(input.file)) != std::string::npos;)
        expected.replace(at, input.file.size(), "-");
      EXPECT_EQ(byStdin.out, expected) << input.args[1];
    } else {
      EXPECT_EQ(ReadText(outs / ("by-stdin/" + input.result)), ReadText(outs / ("by-name/" + input.result)))
          << input.args[1];
    }
  }
}

// The plan records "-" as the sweep's world file: a bare resume reads the
// population from standard input again, and says so when it is not there.
TEST(StandardStreams, ASweepFromStandardInputResumesFromItAgain) {
  ScratchDir scratch;
  ASSERT_EQ(Invoke(With(kRun, {"--quiet", "--dump-world", scratch / "world.txt"})).exitCode, kExitOk);
  const std::string world = ReadText(scratch / "world.txt");
  const std::vector<std::string> sweep{"sweep",  "--world", "-",          "--rounds", "2",     "--replicates", "3",
                                       "--seed", "3",       "--progress", "never",    "--out", scratch / "out"};
  ASSERT_EQ(Invoke(sweep, world).exitCode, kExitOk);
  const auto whole = FolderContents(scratch / "out");
  EXPECT_NE(whole.at("sweep.txt").find("\nworld-file=-\n"), std::string::npos);
  // Without runs.csv all three replicates have to be run again, so the population is needed.
  fs::remove(scratch / "out/runs.csv");
  const std::vector<std::string> bare{"sweep", "--resume", "--progress", "never", "--out", scratch / "out"};
  // No input is passed here, and the command must say what it lacks. The folder is used again
  // below, so this refusal must not harm it.
  const Invocation without = Invoke(bare);
  EXPECT_EQ(without.exitCode, kExitUsage);
  EXPECT_NE(without.err.find("began from a population on standard input, which it reads again"), std::string::npos)
      << without.err;
  // The same text as at the start, so the finished folder must equal the first one in full.
  const Invocation resumed = Invoke(bare, world);
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "out"), whole);
}

TEST(StandardStreams, ASlurmScriptGivenDashIsWrittenToStandardOutput) {
  ScratchDir scratch;
  const std::vector<std::string> sweep{"sweep", "--seed", "1", "--shards", "2", "--out", scratch / "out"};
  // Both commands name the same --out folder, so the two scripts can be compared byte for byte.
  ASSERT_EQ(Invoke(With(sweep, {"--slurm-script", scratch / "job.sh"})).exitCode, kExitOk);
  const Invocation piped = Invoke(With(sweep, {"--slurm-script", "-"}));
  ASSERT_EQ(piped.exitCode, kExitOk) << piped.err;
  EXPECT_EQ(piped.out, ReadText(scratch / "job.sh"));
  // The report goes to stderr, leaving standard output with nothing but the script.
  EXPECT_TRUE(piped.err.starts_with("wrote the script to standard output: 2 shards")) << piped.err;
}

TEST(StandardStreams, OptionsThatCannotTakeDashRefuseItInOneLine) {
  struct Refusal {
    std::vector<std::string> args;
    std::string says;
  };
  // Three kinds of refusal: an option that cannot use a stream at all, two uses of the same stream
  // in one command, and an input that each shard would have to read again though a stream gives it
  // once.
  const Refusal refusals[] = {
      {{"run", "--movie", "-"}, "--movie: '-' (standard output or input) cannot be taken here: a movie"},
      {{"run", "--checkpoint", "-"}, "--checkpoint: '-' (standard output or input) cannot be taken here"},
      {{"sweep", "--out", "-"},
       "--out: '-' (standard output or input) cannot be taken here: the sweep writes a folder"},
      {{"merge", "-", "--out", "OUT"}, "folders: '-' (standard output or input) cannot be taken here"},
      {{"merge", "OUT", "--out", "-"}, "--out: '-' (standard output or input) cannot be taken here"},
      {{"stats", "w.txt", "--region-sizes", "-"}, "standard output holds the table of stats"},
      {{"stats", "w.txt", "--correlation", "-"}, "standard output holds the table of stats"},
      {{"stats", "-", "-"}, "'-' (standard input) is given more than once"},
      {{"run", "--csv", "-", "--correlation", "-"}, "--csv and --correlation cannot both write to standard output"},
      {{"sweep", "--points", "-", "--world", "-", "--out", "OUT"}, "--points and --world cannot both read standard"},
      {{"sweep", "--world", "-", "--slurm-script", "s.sh", "--shards", "2", "--out", "OUT"},
       "--world: every shard of --slurm-script reads it again"},
      {{"sweep", "--points", "-", "--slurm-script", "s.sh", "--shards", "2", "--out", "OUT"},
       "--points: every shard of --slurm-script reads it again"},
  };
  for (const Refusal& refusal : refusals) {
    ScratchDir scratch;
    std::vector<std::string> args = refusal.args;
    // Only arguments that are exactly OUT become the scratch path; "-" and the rest pass
    // unchanged.
    for (std::string& arg : args) arg = arg == "OUT" ? scratch / "out" : arg;
    // Standard input holds a small design table, so the --points cases are not refused merely for
    // want of input.
    const Invocation run = Invoke(args, "pmutation\n0.1\n");
    EXPECT_EQ(run.exitCode, kExitUsage) << refusal.says;
    // The reason must be on the first line of the error text; lines after it are not checked.
    EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(refusal.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The refusal must come before any output folder is made.
    EXPECT_FALSE(fs::exists(scratch / "out")) << refusal.says;
    EXPECT_FALSE(fs::exists("-")) << refusal.says;
  }
}

}  // namespace
}  // namespace quillmere::cli
