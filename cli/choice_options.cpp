// SPDX-License-Identifier: MIT
#include "cli/choice_options.h"

#include <cstdint>
#include <functional>

#include <CLI/CLI.hpp>

namespace quillmere::cli {

using namespace experiments;
namespace {

// A setting's help: what it is and takes, the window's values and its default.
std::string HelpOf(const SettingAxis& axis, const std::string& defaultText, bool list) {
  // Up to two notes share one pair of brackets: window values "A, B" with default "A" give "
  // (window: A, B; default A)". With neither note the brackets are left out too.
  std::string notes;
  if (!axis.windowValues.empty()) notes = "window: " + std::string(axis.windowValues);
  // The default radius says itself in the help.
  if (defaultText != "default") notes += (notes.empty() ? "" : "; ") + std::string("default ") + defaultText;
  return (list ? "A comma-separated list, each: " : "") + std::string(axis.help) +
         (notes.empty() ? "" : " (" + notes + ")");
}

}  // namespace

// CLI11 runs the validator before the callback, so `set` sees a value only after `check` has
// returned an empty text; a complaint becomes a parse error and `set` is not called.
CLI::Option* AddCheckedOption(CLI::App& command, const std::string& flag,
                              std::function<std::string(const std::string&)> check,
                              std::function<void(const std::string&)> set, const std::string& description) {
  return command.add_option_function<std::string>(flag, std::move(set), description)
      ->check(CLI::Validator([check = std::move(check)](std::string& value) { return check(value); }, "", flag));
}

// The default in each help text is taken from `settings` as it stands now, before parsing. The
// callbacks keep a reference to it, so it must outlive the parse.
void AddSettingsOptions(CLI::App& command, Settings& settings) {
  for (const SettingAxis& axis : SettingAxes()) {
    const std::string flag = "--" + std::string(axis.name);
    AddCheckedOption(
        command, flag,
        [&axis](const std::string& value) {
          // The check reads into a throwaway Settings, so a refused value leaves the caller's
          // untouched.
          Settings scratch;
          return axis.read(value, scratch);
        },
        [&axis, &settings](const std::string& value) { axis.read(value, settings); },
        HelpOf(axis, axis.write(settings), false))
        ->type_name(std::string(axis.metavar));
  }
}

// Each axis's list must already hold an entry, because its first one is shown as the default.
void AddSettingsListOptions(CLI::App& command, SettingsLists& lists) {
  for (const SettingAxis& axis : SettingAxes()) {
    const std::string flag = "--" + std::string(axis.name);
    AddCheckedOption(
        command, flag,
        [&axis](const std::string& list) {
          SettingsLists scratch;
          return scratch.Read(axis, list);
        },
        [&axis, &lists](const std::string& list) { lists.Read(axis, list); },
        HelpOf(axis, lists.Of(axis).front(), true))
        ->type_name("LIST");
  }
}

CLI::Validator NonEmptyNameValidator() {
  return CLI::Validator([](std::string& value) { return value.empty() ? std::string("the name is empty") : ""; }, "",
                        "name");
}

CLI::Validator NoStandardStreamValidator(const std::string& why) {
  return CLI::Validator(
      [why](std::string& value) {
        // Just the exact text "-" is refused; a file really named that can still be given as
        // "./-".
        return value == "-" ? "'-' (standard output or input) cannot be taken here: " + why : std::string();
      },
      "", "name");
}

// The side is not known here, so the check covers 1 to 100000 alone; a side of 49, for example,
// allows (49 - 1) / 2 = 24.
void AddCorrelationDistanceOption(CLI::App& command, int& distance) {
  AddWholeNumberOption(command, "--correlation-distance", distance, 1, 100000, "a whole number from 1 to 100000",
                       "The correlation's largest distance (default 24, the window's radius; at most what the side "
                       "allows, (side - 1) / 2)")
      ->type_name("R");
}

}  // namespace quillmere::cli
