// SPDX-License-Identifier: MIT
// The tables a sweep writes: runs.csv alone (--tables runs) for sweeps whose
// rounds.csv would be far too large to keep, and the tables compressed
// (--compress) as whole gzip members, one per run, that a kill leaves
// readable up to its cut and a resume cuts back to whole members.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gzip/gzip_member.h"
#include "sweep_fixtures.h"

namespace quillmere::cli {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::vector<std::string> RunsOnly(const std::string& outDir) { return With(CheapSweep(outDir), {"--tables", "runs"}); }

// runs.csv is the full sweep's, and nothing else is written but the plan.
TEST(SweepTables, RunsAloneWritesRunsCsvAsTheFullSweepDoes) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(CheapSweep(scratch / "all")).exitCode, kExitOk);
  const Invocation runs = Invoke(RunsOnly(scratch / "runs"));
  ASSERT_EQ(runs.exitCode, kExitOk) << runs.err;
  EXPECT_EQ(ReadText(scratch / "runs/runs.csv"), ReadText(scratch / "all/runs.csv"));
  EXPECT_FALSE(fs::exists(scratch / "runs/rounds.csv"));
  const std::string plan = ReadText(scratch / "runs/sweep.txt");
  EXPECT_NE(plan.find("\ntables=runs\n"), std::string::npos) << plan;
  EXPECT_EQ(ReadText(scratch / "all/sweep.txt").find("tables="), std::string::npos);
}

// A resume cuts runs.csv to its finished runs and makes the rest; the choice
// is part of the plan.
TEST(SweepTables, RunsAloneResumeAndMergeAsTheFullSweep) {
  const ScratchDir scratch;
  ASSERT_EQ(Invoke(RunsOnly(scratch / "whole")).exitCode, kExitOk);
  ASSERT_EQ(Invoke(RunsOnly(scratch / "cut")).exitCode, kExitOk);
  const std::string runs = ReadText(scratch / "cut/runs.csv");
  fs::resize_file(scratch / "cut/runs.csv", runs.size() / 2);  // within a row: a kill while it was written
  const Invocation other = Invoke(With(CheapSweep(scratch / "cut"), {"--resume"}));
  EXPECT_EQ(other.exitCode, kExitUsage);
  EXPECT_NE(other.err.find("its sweep.txt has tables=runs, the command tables=all"), std::string::npos) << other.err;
  const Invocation resumed = Invoke(With(RunsOnly(scratch / "cut"), {"--resume"}));
  ASSERT_EQ(resumed.exitCode, kExitOk) << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "cut"), FolderContents(scratch / "whole"));

  std::vector<std::string> merge{"merge"};
  for (const char* k : {"1", "2"}) {
    const std::string part = scratch / (std::string("part") + k);
    ASSERT_EQ(Invoke(With(RunsOnly(part), {"--shard", std::string(k) + "/2"})).exitCode, kExitOk);
    merge.push_back(part);
  }
  const Invocation merged = Invoke(With(merge, {"--out", scratch / "merged"}));
  ASSERT_EQ(merged.exitCode, kExitOk) << merged.err;
  EXPECT_EQ(FolderContents(scratch / "merged"), FolderContents(scratch / "whole"));
}

// Each shard of a Slurm array writes the same tables.
TEST(SweepTables, AreAskedOfEveryShardOfASlurmScript) {
  const ScratchDir scratch;
  const Invocation written =
      Invoke(With(RunsOnly(scratch / "out"), {"--slurm-script", scratch / "job.sh", "--shards", "2"}));
  ASSERT_EQ(written.exitCode, kExitOk) << written.err;
  EXPECT_NE(ReadText(scratch / "job.sh").find(" --tables runs "), std::string::npos);
}

// The members of a compressed file one after another: each one's text.
std::vector<std::string> Members(const std::string& bytes) {
  std::vector<std::string> members;
  gzip::MemberReader reader;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string text;
    std::size_t used = 0;
    reader.Restart();
    const auto result = reader.Read(bytes.data() + at, bytes.size() - at, used, text);
    if (result != gzip::MemberReader::Result::kMemberEnd) return {"not whole members"};
    members.push_back(text);
    at += used;
  }
  return members;
}

std::string Joined(const std::vector<std::string>& members) {
  std::string text;
  for (const std::string& member : members) text += member;
  return text;
}

std::vector<std::string> Compressed(const std::string& outDir) { return With(CheapSweep(outDir), {"--compress"}); }

class CompressedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why; !gzip::Available(why)) GTEST_SKIP() << why;
    ASSERT_EQ(Invoke(CheapSweep(scratch / "plain")).exitCode, kExitOk);
    ASSERT_EQ(Invoke(Compressed(scratch / "whole")).exitCode, kExitOk);
  }
  ScratchDir scratch;
};

// Each table read whole is the plain sweep's, byte for byte; its header and
// each run's rows are a member of their own.
TEST_F(CompressedTables, HoldThePlainTablesAMemberPerRun) {
  for (const char* table : {"runs.csv", "rounds.csv"}) {
    const std::vector<std::string> members = Members(ReadText(scratch / "whole/" + std::string(table) + ".gz"));
    EXPECT_EQ(Joined(members), ReadText(scratch / "plain/" + std::string(table))) << table;
    EXPECT_EQ(members.size(), 1u + 16u) << table;
    EXPECT_FALSE(fs::exists(scratch / "whole/" + std::string(table)));
  }
  EXPECT_NE(ReadText(scratch / "whole/sweep.txt").find("\ncompress=gzip\n"), std::string::npos);
}

// A kill while a member is written leaves it cut: wherever the cut falls, a
// resume drops what is not whole and ends with the uninterrupted files.
TEST_F(CompressedTables, AResumeCutsBackToWholeMembersWhereverTheCutFalls) {
  const std::string runs = ReadText(scratch / "whole/runs.csv.gz");
  const std::string rounds = ReadText(scratch / "whole/rounds.csv.gz");
  for (std::size_t cut = 0; cut <= rounds.size(); cut += 53) {
    const std::string dir = scratch / ("cut" + std::to_string(cut));
    fs::create_directories(dir);
    fs::copy_file(scratch / "whole/sweep.txt", dir + "/sweep.txt");
    WriteText(dir + "/rounds.csv.gz", rounds.substr(0, cut));
    // The runs rows of the runs whose rounds are whole, and one more cut.
    WriteText(dir + "/runs.csv.gz", runs.substr(0, runs.size() * cut / rounds.size()));
    const Invocation resumed = Invoke(With(Compressed(dir), {"--resume"}));
    ASSERT_EQ(resumed.exitCode, kExitOk) << cut << ": " << resumed.err;
    EXPECT_EQ(FolderContents(dir), FolderContents(scratch / "whole")) << cut;
  }
}

// A member whose data is wrong is no interruption's doing: refused, untouched.
TEST_F(CompressedTables, ADamagedMemberIsRefusedAndLeftAsItIs) {
  std::string rounds = ReadText(scratch / "whole/rounds.csv.gz");
  rounds[rounds.size() / 2] = static_cast<char>(rounds[rounds.size() / 2] ^ 0x55);
  WriteText(scratch / "whole/rounds.csv.gz", rounds);
  const auto before = FolderContents(scratch / "whole");
  const Invocation resumed = Invoke(With(Compressed(scratch / "whole"), {"--resume"}));
  EXPECT_EQ(resumed.exitCode, kExitUsage);
  EXPECT_NE(resumed.err.find("rounds.csv.gz' holds damaged compressed data in its member at byte"), std::string::npos)
      << resumed.err;
  EXPECT_EQ(FolderContents(scratch / "whole"), before);
}

// Compression is part of the plan; a merge joins compressed and plain shards
// of one sweep into the first folder's form, and a resume of a merge that
// lacked runs sorts them in as members.
TEST_F(CompressedTables, ArePartOfThePlanAndMergeWithPlainShards) {
  const Invocation plain = Invoke(With(CheapSweep(scratch / "whole"), {"--resume"}));
  EXPECT_EQ(plain.exitCode, kExitUsage);
  EXPECT_NE(plain.err.find("its sweep.txt has compress=gzip, the command compress=no"), std::string::npos) << plain.err;
  for (const char* k : {"1", "2"}) {
    const std::string shard = std::string(k) + "/2";
    ASSERT_EQ(Invoke(With(Compressed(scratch / ("gz" + std::string(k))), {"--shard", shard})).exitCode, kExitOk);
    ASSERT_EQ(Invoke(With(CheapSweep(scratch / ("csv" + std::string(k))), {"--shard", shard})).exitCode, kExitOk);
  }
  const Invocation intoCompressed = Invoke({"merge", scratch / "gz1", scratch / "csv2", "--out", scratch / "m1"});
  ASSERT_EQ(intoCompressed.exitCode, kExitOk) << intoCompressed.err;
  EXPECT_EQ(FolderContents(scratch / "m1"), FolderContents(scratch / "whole"));
  const Invocation intoPlain = Invoke({"merge", scratch / "csv1", scratch / "gz2", "--out", scratch / "m2"});
  ASSERT_EQ(intoPlain.exitCode, kExitOk) << intoPlain.err;
  EXPECT_EQ(FolderContents(scratch / "m2"), FolderContents(scratch / "plain"));

  const Invocation lacking = Invoke({"merge", scratch / "gz2", "--out", scratch / "lacking"});
  EXPECT_EQ(lacking.exitCode, kExitIncomplete);
  const Invocation completed = Invoke(With(Compressed(scratch / "lacking"), {"--resume"}));
  ASSERT_EQ(completed.exitCode, kExitOk) << completed.err;
  EXPECT_EQ(FolderContents(scratch / "lacking"), FolderContents(scratch / "whole"));
}

}  // namespace
}  // namespace quillmere::cli
