// SPDX-License-Identifier: MIT
#pragma once
// A command's outputs, each named by the option that asks for it, checked
// before anything is written: two that are one file (by name, by link or by
// a name of another form) would leave one of them lost, and two on standard
// output ("-") would mix.

#include <string>
#include <vector>

namespace quillmere::experiments {

struct OutputName {
  std::string option;  // "--csv"
  std::string path;    // empty: not asked for; "-": standard output
};

// The first pair of outputs that are one file, as a complaint; empty when all differ.
std::string CheckDistinctOutputs(const std::vector<OutputName>& outputs);

}  // namespace quillmere::experiments
