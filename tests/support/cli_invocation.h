// SPDX-License-Identifier: MIT
#pragma once
// Runs the headless runner in-process and captures what it prints.

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"

namespace quillmere::cli::testing {

struct Invocation {
  int exitCode;
  std::string out;
  std::string err;
};

// With `input` as standard input.
inline Invocation Invoke(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), "quillmere-cli");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = Main(static_cast<int>(argv.size()), argv.data(), in, out, err);
  return {code, out.str(), err.str()};
}

inline std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace quillmere::cli::testing
