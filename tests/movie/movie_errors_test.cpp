// SPDX-License-Identifier: MIT
// A movie that cannot be made is one line on stderr: bad options before any
// run (exit 2), a file that cannot be written after the complete log (exit
// 1), and then no file, not even a part of one.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "cli/cli_main.h"
#include "movie_fixture.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;
using testing::Invocation;
using testing::Invoke;
using testing::LastLine;
using MovieErrors = testing::MovieTest;

TEST_F(MovieErrors, BadMovieOptionsStopBeforeTheRunInOneLine) {
  const std::string avi = PathOf("run.avi");
  const std::string bare = PathOf("run");
  const std::string mp4 = PathOf("run.mp4");
  const struct {
    std::vector<std::string> args;
    std::string complaint;  // the start of the error line
  } cases[] = {
      {{"run", "--movie", avi},
       "quillmere-cli: error: --movie: '" + avi +
           "' names no movie format by its extension (.mp4, .webm, .gif or .mkv)"},
      {{"run", "--movie", bare}, "quillmere-cli: error: --movie: '" + bare + "' names no movie format"},
      {{"run", "--fps", "12"}, "quillmere-cli: error: --fps requires --movie"},
      {{"run", "--movie-every", "10"}, "quillmere-cli: error: --movie-every requires --movie"},
      {{"run", "--movie", mp4, "--fps", "0"}, "quillmere-cli: error: --fps: "},
      {{"run", "--movie", mp4, "--fps", "61"}, "quillmere-cli: error: --fps: "},
      {{"run", "--movie", mp4, "--movie-every", "0"}, "quillmere-cli: error: --movie-every: "},
      {{"run", "--movie", mp4, "--movie-every", "4000001"}, "quillmere-cli: error: --movie-every: "},
      {{"sweep", "--out", PathOf("s"), "--movie-format", "gif"},
       "quillmere-cli: error: --movie-format requires --movies"},
      {{"sweep", "--out", PathOf("s"), "--movies", "--movie-format", "avi"}, "quillmere-cli: error: --movie-format: "},
  };
  for (const auto& c : cases) {
    const Invocation run = Invoke(c.args);
    EXPECT_EQ(run.exitCode, kExitUsage) << c.complaint;
    EXPECT_EQ(run.out, "") << c.complaint;
    EXPECT_EQ(run.err.rfind(c.complaint, 0), 0u) << run.err;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')).find('\n'), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir)) << c.complaint;
  }
}

TEST_F(MovieErrors, AnUnwritablePathFailsAfterACompleteLog) {
  const std::string nowhere = PathOf("missing-folder/run.mp4");
  const Invocation run =
      Invoke({"run", "--seed", "7", "--rounds", "3", "--movie", nowhere, "--csv", PathOf("rounds.csv")});
  EXPECT_EQ(run.exitCode, kExitIoError);
  EXPECT_EQ(run.err, "quillmere-cli: error: cannot write movie to '" + nowhere + "': No such file or directory\n");
  EXPECT_EQ(run.out.rfind("0 : ", 0), 0u);
  EXPECT_EQ(LastLine(run.out), "Normal End of Job");
  EXPECT_TRUE(fs::exists(PathOf("rounds.csv"))) << "the other outputs are still written";
}

// A disk that fills up while the movie is written, as a limit on file sizes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

// The movie is written under a working name that it takes only once
// complete: a failed one leaves no part of itself, and an earlier movie of
// that name as it was.
TEST_F(MovieErrors, APartlyWrittenMovieIsRemoved) {
  for (const bool earlier : {false, true}) {
    for (const char* name : {"run.mkv", "run.mp4", "run.gif"}) {
      const std::string path = PathOf(name);
      fs::remove(path);
      if (earlier) std::ofstream(path) << "an earlier movie";
      Invocation run;
      {
        const FileSizeLimit limit(40000);
        run = Invoke({"run", "--seed", "7", "--rounds", "8", "--movie", path});
      }
      EXPECT_EQ(run.exitCode, kExitIoError) << name;
      EXPECT_EQ(run.err.rfind("quillmere-cli: error: cannot write movie to '" + path + "': ", 0), 0u) << run.err;
      EXPECT_EQ(LastLine(run.out), "Normal End of Job") << name;
      EXPECT_EQ(fs::exists(path), earlier) << name;
      if (earlier) {
        EXPECT_EQ(fs::file_size(path), std::string("an earlier movie").size()) << name;
      }
      EXPECT_FALSE(fs::exists(path + ".tmp")) << name;
    }
  }
}

}  // namespace
}  // namespace quillmere::cli
