// SPDX-License-Identifier: MIT
#pragma once
// Driving the runner in-process, and scratch folders, for the sweep tests.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"

#include "tests/support/cli_invocation.h"

namespace quillmere::cli::testing {

// `args` with the value after `option` replaced.
inline std::vector<std::string> Replacing(std::vector<std::string> args, const std::string& option,
                                          const std::string& value) {
  // The first occurrence alone is changed, and an absent option leaves the list as it was.
  const auto at = std::find(args.begin(), args.end(), option);
  if (at != args.end()) *(at + 1) = value;
  return args;
}

inline std::string ReadText(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty text, which lets a caller poll for one not yet
  // written.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  // getline gives no field after a last comma: a row of "a,b," would come out as 2 fields instead
  // of 3.
  if (!row.empty() && row.back() == ',') fields.emplace_back();
  return fields;
}

// Every file below `dir` by its relative path, with its content.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), dir).string()] = ReadText(entry.path());
  }
  return files;
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    // The process id keeps apart test programs running at once, the counter the folders within
    // one.
    path_ = std::filesystem::temp_directory_path() /
            ("quillmere-sweep-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // With an error code, a failed removal is not thrown as a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would remove the folder while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A cheap sweep: 2 x 2 x 2 combinations, 2 replicates, 16 runs of at most 3 rounds.
inline std::vector<std::string> CheapSweep(const std::string& outDir) {
  // The replicate varies fastest and the rounds slowest: run 13 = 8 + 4 + 0 + 1 has 3 rounds,
  // pmutation 0.5, dimsize 2, replicate 1. Tests name these runs by number, so a changed list
  // changes the rows they expect.
  return {"sweep",        "--rounds", "1,3",    "--pmutation", "0.1,0.5",    "--dimsize", "2,4",   "--distance", "nb",
          "--replicates", "2",        "--seed", "20240611",    "--progress", "never",     "--out", outDir};
}

}  // namespace quillmere::cli::testing
