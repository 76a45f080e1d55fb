// SPDX-License-Identifier: MIT
// Pictures come from a module that the runner loads only when asked for
// them: a plain run never loads the GUI libraries, and a build without Qt
// refuses the picture options in one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli_main.h"
#include "experiments/outputs/run_images.h"
#include "experiments/outputs/run_movie.h"
#include "tests/support/cli_invocation.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

namespace fs = std::filesystem;
using testing::Invocation;
using testing::Invoke;

bool LibraryLoaded(const char* name) {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return text.find(name) != std::string::npos;
}

bool GuiLibraryLoaded() { return LibraryLoaded("libQt6Gui"); }

struct ScratchDir {
  ScratchDir() : path(fs::temp_directory_path() / ("quillmere_pictures_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// Each test runs in a process of its own (as ctest runs them), so whether
// the module is loaded is the test's own doing.
TEST(PictureSupport, APlainRunLoadsNoGuiLibrary) {
  ASSERT_FALSE(GuiLibraryLoaded());
  ScratchDir scratch;
  const Invocation run = Invoke(
      {"run", "--seed", "1", "--rounds", "2", "--csv", scratch / "rounds.csv", "--dump-world", scratch / "world.txt"});
  EXPECT_EQ(run.exitCode, kExitOk) << run.err;
  EXPECT_FALSE(GuiLibraryLoaded());
  EXPECT_FALSE(LibraryLoaded("libavcodec"));
}

// Cluster nodes and containers often have no XDG_RUNTIME_DIR: pictures are
// made there without a note about it from the GUI library.
TEST(PictureSupport, PicturesWithoutARuntimeFolderSayNothingOfIt) {
  if (std::string why; !RunImages::Available(why)) GTEST_SKIP() << why;
  ::unsetenv("XDG_RUNTIME_DIR");
  ScratchDir scratch;
  ::testing::internal::CaptureStderr();
  const Invocation run = Invoke({"run", "--seed", "1", "--rounds", "2", "--map-png", scratch / "map.png"});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exitCode, kExitOk) << run.err;
  EXPECT_EQ(said, "");
  EXPECT_TRUE(fs::exists(scratch / "map.png"));
}

TEST(PictureSupport, PictureOptionsLoadItOrAreRefusedInOneLine) {
  std::string why;
  const bool available = RunImages::Available(why);
  ScratchDir scratch;
  const struct {
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {{"run", "--seed", "1", "--rounds", "2", "--map-png", scratch / "map.png"}, "--map-png"},
      {{"run", "--seed", "1", "--rounds", "2", "--chart-png", scratch / "chart.png"}, "--chart-png"},
      {{"sweep", "--seed", "1", "--rounds", "2", "--images", "--progress", "never", "--out", scratch / "sweep"},
       "--images"},
  };
  for (const auto& c : cases) {
    const Invocation run = Invoke(c.args);
    if (available) {
      EXPECT_EQ(run.exitCode, kExitOk) << c.option << ": " << run.err;
      EXPECT_TRUE(GuiLibraryLoaded()) << c.option;
    } else {
      EXPECT_EQ(run.exitCode, kExitUsage) << c.option;
      EXPECT_EQ(run.out, "") << c.option;
      EXPECT_EQ(run.err, std::string("quillmere-cli: error: ") + c.option +
                             ": this build has no image support (it was built without Qt)\n");
      EXPECT_FALSE(fs::exists(scratch / "sweep")) << c.option;
    }
  }
}

// Movies come from the same module, where FFmpeg's libraries were found at
// build time; otherwise they are refused in one line that says why.
TEST(PictureSupport, MovieOptionsMakeAMovieOrAreRefusedInOneLine) {
  std::string why;
  MovieRequest request;
  const bool available = RunMovieFile::Available(request, why);
  ScratchDir scratch;
  const struct {
    std::vector<std::string> args;
    const char* option;
    std::string made;
  } cases[] = {
      {{"run", "--seed", "1", "--rounds", "2", "--movie", scratch / "run.mp4"}, "--movie", scratch / "run.mp4"},
      {{"sweep", "--seed", "1", "--rounds", "2", "--movies", "--progress", "never", "--out", scratch / "sweep"},
       "--movies",
       scratch / "sweep/movies/run-000000.mp4"},
  };
  for (const auto& c : cases) {
    const Invocation run = Invoke(c.args);
    if (available) {
      EXPECT_EQ(run.exitCode, kExitOk) << c.option << ": " << run.err;
      EXPECT_TRUE(fs::exists(c.made)) << c.option;
      EXPECT_TRUE(LibraryLoaded("libavcodec")) << c.option;
    } else {
      EXPECT_EQ(run.exitCode, kExitUsage) << c.option;
      EXPECT_EQ(run.out, "") << c.option;
      EXPECT_EQ(run.err, std::string("quillmere-cli: error: ") + c.option + ": " + why + "\n");
      EXPECT_FALSE(fs::exists(scratch / "sweep")) << c.option;
    }
  }
}

}  // namespace
}  // namespace quillmere::cli
