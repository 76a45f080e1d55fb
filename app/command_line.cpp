// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace quillmere::app {

namespace {

// Answers the help and version questions from the arguments alone. AnswerCommandLine picks the
// text, and Print writes it and turns the outcome into the exit code.
constexpr std::string_view kUsage =
    "Usage: quillmere [--help | --version]\n"
    "Opens the Quillmere window, whose settings are chosen in it; other arguments are ignored. Without the window: "
    "quillmere-cli --help (runs, sweeps, tables, pictures); a lab for exploring the model, quillmere-lab, is to "
    "come.\n";

int Print(std::string_view text, std::ostream& out, std::ostream& err) {
  // Cleared so that an old error is not reported as the reason for this write's failure.
  errno = 0;
  out << text;
  // Buffered text may fail only when flushed; without this, a full disk could still yield 0.
  out.flush();
  if (out) return 0;
  err << "quillmere: error: cannot write to standard output";
  if (errno != 0) err << ": " << std::strerror(errno);
  err << "\n";
  return 1;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Starts after the program name; the first known argument wins, so "--version --help" prints
  // only the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return Print(kUsage, out, err);
    if (argument == "--version") {
      return Print("quillmere " QUILLMERE_VERSION " (revision " QUILLMERE_REVISION ")\n", out, err);
    }
  }
  return std::nullopt;
}

}  // namespace quillmere::app
