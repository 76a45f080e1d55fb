// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "experiments/settings/plan_file.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// The plan most tests here start from. Its lists make 2 rounds x 2 pmutation x 2 dimsize x 1
// initial-dist x 2 distance = 16 combinations, and 3 replicates of each give the runs=48 of its
// text. Changing a list or the replicates changes that line, and the broken plans below search for
// these exact lines.
PlanRecord AWorldSweep() {
  PlanRecord record;
  for (const auto& [setting, list] :
       {std::pair{"rounds", "50,500"}, std::pair{"pmutation", "0.1,0.5"}, std::pair{"dimsize", "4,1"},
        std::pair{"initial-dist", "3:1:1:3"}, std::pair{"distance", "nb,4"}}) {
    EXPECT_EQ(record.lists.Read(setting, list), "") << setting;
  }
  record.replicates = 3;
  // 2^64-1 is the largest seed a plan accepts; the badSeed case below is one more.
  record.seed = 18446744073709551615ULL;
  // The zeros at the front and in the middle show that the digest is written at its full 16
  // digits.
  record.worldDigest = 0x00ab0000cd0000efULL;
  record.worldFile = "start.txt";
  record.shard = Shard{2, 5};
  record.images = true;
  return record;
}

// The lines of older folders stay as they were, so their plans still compare equal.
TEST(PlanFile, TextKeepsTheFormOfEarlierVersionsAndAddsImages) {
  EXPECT_EQ(PlanText(AWorldSweep()),
            "# quillmere-cli sweep plan; runs.csv and rounds.csv hold its finished runs\n"
            "rounds=50,500\npmutation=0.1,0.5\ndimsize=4,1\ninitial-dist=3:1:1:3\ndistance=nb,4\nreplicates=3\n"
            "seed=18446744073709551615\nworld=00ab0000cd0000ef\nworld-file=start.txt\nruns=48\nshard=2/5\n"
            "images=yes\nformat=2\n");
  PlanRecord older;
  // Images are three-valued: yes, no, or not recorded. Only the last leaves the line out, as in a
  // folder whose plan never had one.
  older.images.reset();
  EXPECT_EQ(PlanText(older).find("images="), std::string::npos);
}

PlanRecord AMeasuringSweep() {
  PlanRecord record = AWorldSweep();
  record.regionSizes = true;
  record.correlationDistance = 7;
  return record;
}

// A plan without a radius= line has the default radius; the window's torus
// alone was written so before sides and radii, and a radius= that says max
// keeps meaning the largest each side allows.
TEST(PlanFile, TheDefaultRadiusHasNoLineAndAnOlderMaxStaysMax) {
  // Two sides are needed to tell the default radius from max: on side 100 the default is 24 but
  // max is 49, while on a side of 50 both come to 24.
  PlanRecord sides;
  ASSERT_EQ(sides.lists.Read("size", "20,100"), "");
  const std::string text = PlanText(sides);
  EXPECT_NE(text.find("\nsize=20,100\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("radius="), std::string::npos) << text;
  PlanRecord read;
  std::string complaint;
  ASSERT_TRUE(ParsePlanText(text, read, complaint)) << complaint;
  EXPECT_EQ(FirstDifference(read, sides, true), "");
  // Run 1 is on the side of 100, where a missing line must not be read as max.
  EXPECT_EQ(RadiusOf(read.Plan().At(1).settings), 24);

  std::string older = text;
  // The +1 steps over the line break that the search matched, so the new line goes directly before
  // replicates=. The place matters because the text written back is compared with this one byte
  // for byte.
  older.insert(older.find("\nreplicates=") + 1, "radius=max\n");
  ASSERT_TRUE(ParsePlanText(older, read, complaint)) << complaint;
  EXPECT_EQ(read.lists.Of("radius"), std::vector<std::string>{"max"});
  EXPECT_EQ(RadiusOf(read.Plan().At(1).settings), 49);
  EXPECT_EQ(PlanText(read), older);
  // The lists of sides are the same, so the radius alone must tell the two plans apart; resuming
  // one as the other would run different neighbourhoods.
  EXPECT_EQ(FirstDifference(read, sides, true), "radius");
  EXPECT_EQ(PlanLine(read, "radius"), "radius=max");
  EXPECT_EQ(PlanLine(sides, "radius"), "the default radius (24, or the largest a smaller side allows)");

  ASSERT_TRUE(ParsePlanText(PlanText(PlanRecord{}), read, complaint)) << complaint;
  EXPECT_EQ(RadiusOf(read.Plan().At(0).settings), 24);
}

TEST(PlanFile, ReadsBackWhatItWrites) {
  // The empty record covers the defaults, and the other two cover the optional lines. Comparing
  // the texts as well catches what FirstDifference passes over, such as the name of the world
  // file.
  for (PlanRecord record : {AWorldSweep(), PlanRecord{}, AMeasuringSweep()}) {
    PlanRecord read;
    std::string complaint;
    ASSERT_TRUE(ParsePlanText(PlanText(record), read, complaint)) << complaint;
    EXPECT_EQ(PlanText(read), PlanText(record));
    EXPECT_EQ(FirstDifference(read, record, true), "");
  }
}

// A file name may hold any byte but the plan is one setting per line.
TEST(PlanFile, AWorldFileNameWithLineBreaksStaysOnItsLine) {
  PlanRecord record = AWorldSweep();
  // Written as it is, this name would put a second rounds= line into the plan. Each line break
  // becomes a question mark instead, so the name read back is not the one given.
  record.worldFile = "start\nrounds=7\r.txt";
  PlanRecord read;
  std::string complaint;
  ASSERT_TRUE(ParsePlanText(PlanText(record), read, complaint)) << complaint;
  EXPECT_EQ(read.worldFile, "start?rounds=7?.txt");
  // The names now differ, yet the plans count as equal: the population is compared by its digest,
  // not by its file name.
  EXPECT_EQ(FirstDifference(read, record, true), "");
}

TEST(PlanFile, NamesTheFirstDifferenceAsALine) {
  PlanRecord other = AWorldSweep();
  other.seed = 7;
  EXPECT_EQ(FirstDifference(AWorldSweep(), other, true), "seed");
  EXPECT_EQ(PlanLine(other, "seed"), "seed=7");
  other = AWorldSweep();
  other.shard = Shard{1, 5};
  other.worldFile = "elsewhere.txt";
  // The last argument says whether the shard counts. Without it, shards 2/5 and 1/5 belong to the
  // same sweep, and the other world file name makes no difference either way.
  EXPECT_EQ(FirstDifference(AWorldSweep(), other, false), "");
  EXPECT_EQ(FirstDifference(AWorldSweep(), other, true), "shard");
  other.images.reset();  // not recorded: no images
  EXPECT_EQ(FirstDifference(AWorldSweep(), other, false), "images");
  EXPECT_EQ(PlanLine(other, "images"), "images=no");
  // Differences lists them all, in the order of the plan's lines, where FirstDifference stops at
  // one.
  EXPECT_EQ(Differences(AWorldSweep(), AMeasuringSweep(), true),
            (std::vector<std::string>{"region-sizes", "correlation"}));
  EXPECT_EQ(PlanLine(AWorldSweep(), "correlation"), "correlation=no");
  EXPECT_EQ(PlanLine(AMeasuringSweep(), "correlation"), "correlation=7");
}

struct BadPlan {
  std::string name;
  // An empty from makes to the whole text. Otherwise from must occur in the plan, since replace()
  // throws when the search finds nothing, and only its first occurrence is replaced.
  std::string from, to;  // replaced in the text of AWorldSweep()
  std::string says;
};

void PrintTo(const BadPlan& c, std::ostream* os) { *os << c.name; }

class BrokenPlan : public ::testing::TestWithParam<BadPlan> {};

TEST_P(BrokenPlan, IsRefusedWithTheLineAtFault) {
  std::string text = PlanText(AWorldSweep());
  const BadPlan& c = GetParam();
  text = c.from.empty() ? c.to : text.replace(text.find(c.from), c.from.size(), c.to);
  PlanRecord record;
  std::string complaint;
  EXPECT_FALSE(ParsePlanText(text, record, complaint));
  EXPECT_EQ(complaint, c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPlan,
    ::testing::Values(
        BadPlan{"empty", "", "", "it is empty"},
        BadPlan{"unknownLine", "replicates=3\n", "replicates=3\ncolour=blue\n", "line 8 is not a part of a sweep plan"},
        BadPlan{"keyTwice", "seed=", "seed=1\nseed=", "line 9 gives seed= a second time"},
        BadPlan{"keyMissing", "replicates=3\n", "", "it has no replicates= line"},
        BadPlan{"badRounds", "rounds=50,500", "rounds=50,0", "line 2: '0' is not a positive whole number"},
        BadPlan{"roundsTwice", "rounds=50,500", "rounds=50,50", "line 2: '50' is listed twice"},
        BadPlan{"badItem", "dimsize=4,1", "dimsize=4,11", "line 4: '11' is not a whole number of traits from 1 to 10"},
        BadPlan{"badSeed", "seed=18446744073709551615", "seed=18446744073709551616",
                "line 8: '18446744073709551616' is not a seed from 0 to 2^64-1"},
        BadPlan{"badDigest", "world=00ab0000cd0000ef", "world=00AB0000CD0000EF",
                "line 9: '00AB0000CD0000EF' is neither none nor 16 hex digits"},
        BadPlan{"noWorldFile", "world-file=start.txt\n", "", "line 9: a population without its world-file= line"},
        BadPlan{"wrongRunCount", "runs=48", "runs=49",
                "line 11: '49' is not the number of runs of the lists and replicates"},
        BadPlan{"badShard", "shard=2/5", "shard=6/5", "line 12: '6/5' is not K/N with 1 <= K <= N"},
        BadPlan{"badImages", "images=yes", "images=maybe", "line 13: 'maybe' is neither yes nor no"},
        BadPlan{"badRegionSizes", "images=yes\n", "images=yes\nregion-sizes=no\n", "line 14: 'no' is not yes"},
        BadPlan{"badCorrelation", "images=yes\n", "images=yes\ncorrelation=0\n",
                "line 14: '0' is not a whole number from 1 to 100000"}),
    [](const ::testing::TestParamInfo<BadPlan>& param) { return param.param.name; });

}  // namespace
}  // namespace quillmere::cli
