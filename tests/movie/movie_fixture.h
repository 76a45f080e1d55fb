// SPDX-License-Identifier: MIT
#pragma once
// A scratch folder per test, and the runner's log read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace quillmere::cli::testing {

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("quillmere_movie_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  std::filesystem::path dir;
};

// Rounds in a log: every line but line 0 and the closing one.
inline int RoundsIn(const std::string& log) {
  std::istringstream in(log);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines - 2;
}

inline std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

}  // namespace quillmere::cli::testing
