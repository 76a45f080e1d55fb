// SPDX-License-Identifier: MIT
// Each kind of movie opens in the libraries that players use, with the
// frame's size, one frame for the start and one per round (or the
// --movie-every count), and the frame rate asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "movie_decoder.h"
#include "movie_fixture.h"
#include "pictures/movie_layout.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {

using namespace experiments;
using namespace pictures;
namespace {

using testing::DecodedMovie;
using testing::DecodeMovie;
using testing::Invocation;
using testing::Invoke;
using testing::RoundsIn;
using MovieFiles = testing::MovieTest;

// Runs the command line to write movies, then decodes them and compares the result with what was
// asked for. Expected frame counts come from the run's own output, the log for single runs and
// runs.csv for a sweep, while the frame size comes from LayOutMovie. The loop setting of a GIF is
// looked up in the raw bytes of the file.
TEST_F(MovieFiles, EachFormatOpensWithItsSizeFrameCountAndRate) {
  const MovieLayout layout = LayOutMovie();
  const struct {
    const char* file;
    // Extra options for the run. The first case has none and so checks the default rate of 10; the
    // last checks that an upper-case extension is recognised.
    std::vector<std::string> timing;
    const char* codec;
    const char* pixels;
    int fps;
  } cases[] = {
      {"run.mp4", {}, "h264", "yuv420p", 10},
      {"run.webm", {"--fps", "25"}, "vp9", "yuv420p", 25},
      {"run.gif", {"--fps", "20"}, "gif", "bgra", 20},
      {"run.mkv", {"--fps", "4"}, "ffv1", "bgr0", 4},
      {"UPPER.MP4", {"--fps", "30"}, "h264", "yuv420p", 30},
  };
  for (const auto& c : cases) {
    const Invocation run =
        Invoke(testing::With({"run", "--seed", "3", "--rounds", "6", "--movie", PathOf(c.file)}, c.timing));
    // The exit code is asserted first, so that a failed run shows its own error message rather
    // than a decoding one.
    ASSERT_EQ(run.exitCode, kExitOk) << c.file << ": " << run.err;
    const DecodedMovie movie = DecodeMovie(PathOf(c.file));
    ASSERT_EQ(movie.error, "") << c.file;
    EXPECT_EQ(movie.codec, c.codec) << c.file;
    EXPECT_EQ(movie.pixelFormat, c.pixels) << c.file;
    EXPECT_EQ(movie.width, layout.width) << c.file;
    EXPECT_EQ(movie.height, layout.height) << c.file;
    EXPECT_EQ(movie.frames, RoundsIn(run.out) + 1) << c.file;
    // Compared by multiplying out, so the fraction need not be in lowest terms: 25/1 and 50/2 both
    // pass for 25.
    EXPECT_EQ(movie.frameRateNum, c.fps * movie.frameRateDen)
        << c.file << ": " << movie.frameRateNum << "/" << movie.frameRateDen;
  }
}

// Within a round a frame follows every N-th trial short of the round's last,
// whose frame is the round's own.
TEST_F(MovieFiles, MovieEveryAddsFramesWithinRounds) {
  const struct {
    const char* every;
    int framesPerRound;
  } cases[] = {{"2500", 1}, {"1250", 2}, {"1000", 3}, {"2499", 2}, {"100", 25}};
  for (const auto& c : cases) {
    const std::string path = PathOf(std::string("every-") + c.every + ".mkv");
    const Invocation run = Invoke({"run", "--seed", "4", "--rounds", "3", "--movie", path, "--movie-every", c.every});
    ASSERT_EQ(run.exitCode, kExitOk) << c.every << ": " << run.err;
    // The expected total assumes three full rounds, so a run that stopped sooner must fail here.
    // With 1000 the total is 1 + 3 * 3 = 10 frames.
    ASSERT_EQ(RoundsIn(run.out), 3);
    EXPECT_EQ(DecodeMovie(path).frames, 1 + 3 * c.framesPerRound) << "--movie-every " << c.every;
  }
}

TEST_F(MovieFiles, TheGifLoopsForever) {
  const Invocation run = Invoke({"run", "--seed", "3", "--rounds", "2", "--movie", PathOf("run.gif")});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err;
  std::ifstream in(PathOf("run.gif"), std::ios::binary);
  // Read in binary and kept as a std::string, because the sequence searched for contains zero
  // bytes. Its length of 15 is given explicitly, 11 characters and 4 bytes, as a plain literal
  // would be cut at the first zero.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The application extension that repeats the animation, with a loop count of 0: for ever.
  EXPECT_NE(bytes.find(std::string("NETSCAPE2.0\x03\x01\x00\x00", 15)), std::string::npos);
}

TEST_F(MovieFiles, ASweepWritesAMovieOfEachRun) {
  // Two round limits with two replicates each make the four runs counted at the end. Two threads
  // let runs overlap, so each must still write its own movie.
  const Invocation sweep = Invoke({"sweep", "--seed", "8", "--rounds", "3,5", "--replicates", "2", "--threads", "2",
                                   "--progress", "never", "--movies", "--movie-format", "webm", "--out", PathOf("s")});
  ASSERT_EQ(sweep.exitCode, kExitOk) << sweep.err;
  std::ifstream runs(PathOf("s/runs.csv"));
  std::string line;
  std::getline(runs, line);  // header
  int count = 0;
  for (; std::getline(runs, line); ++count) {
    // run,rounds,pmutation,dimsize,initial_dist,distance,replicate,seed,rounds_performed,...
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    char name[32];
    // The file name is the run number padded with zeros to six digits, so run 1 is
    // run-000001.webm.
    std::snprintf(name, sizeof name, "s/movies/run-%06d.webm", std::stoi(fields[0]));
    const DecodedMovie movie = DecodeMovie(PathOf(name));
    ASSERT_EQ(movie.error, "") << name;
    EXPECT_EQ(movie.codec, "vp9") << name;
    EXPECT_EQ(movie.frames, std::stoi(fields[10]) + 1) << name;  // rounds_performed
  }
  EXPECT_EQ(count, 4);
  // This counts every entry in the folder, so a leftover working file would fail the test as
  // surely as a missing movie.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("s/movies")), {}), 4);
}

}  // namespace
}  // namespace quillmere::cli
