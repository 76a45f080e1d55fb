// SPDX-License-Identifier: MIT
#include "app/replay_command.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

namespace quillmere::app {
namespace {

// Turns a run's settings and seed into one shell command line. ReplayCommand lists the words in
// order, with the probability spelled by ProbabilityWord, then passes each through ShellQuoted and
// joins them with single spaces.
bool PlainShellCharacter(char c) {
  const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return alphanumeric || std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
}

// The shortest spelling that reads back to the same double, as the runner reads it.
std::string ProbabilityWord(double p) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, p);
  // to_chars writes no terminating null, so the string is built from the end it returns.
  return std::string(text, ec == std::errc() ? end : text);
}

}  // namespace

std::string ShellQuoted(std::string_view word) {
  // An empty word must become '' or the shell would drop it and shift the arguments after it.
  bool plain = !word.empty();
  for (const char c : word) plain = plain && PlainShellCharacter(c);
  if (plain) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped within single quotes, so a quote closes them, adds \' and reopens them:
  // it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReplayCommand(const RunRecord& run) {
  const Settings& s = run.settings;
  const std::vector<std::string> words{
      "quillmere-cli",  "run",
      "--rounds",       std::to_string(s.maxRounds),
      "--pmutation",    ProbabilityWord(s.pMutation),
      "--dimsize",      std::to_string(s.dimSize),
      "--initial-dist", InitialDistText(s.initialDist),
      "--distance",     DistanceParText(s.distancePar),
      "--seed",         std::to_string(run.seed),
  };
  std::string command;
  for (const std::string& word : words) {
    if (!command.empty()) command += ' ';
    command += ShellQuoted(word);
  }
  return command;
}

}  // namespace quillmere::app
