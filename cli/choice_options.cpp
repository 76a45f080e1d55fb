#include "cli/choice_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <CLI/CLI.hpp>

namespace quillmere::cli {
namespace {

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const auto& n : names) joined += (joined.empty() ? "" : "|") + n;
  return joined;
}

// An option whose value must be one of `names`; stores the item index.
void AddItemOption(CLI::App& command, const std::string& flag, const std::vector<std::string>& names, int& item,
                   const std::string& description) {
  command
      .add_option_function<std::string>(
          flag, [&names, &item](const std::string& value) { item = ItemIndex(names, value); },
          description + " (" + Join(names) + ", default " + names[static_cast<std::size_t>(item)] + ")")
      ->type_name(Join(names))
      ->check(CLI::Validator(
          [names, flag](std::string& value) -> std::string {
            if (std::find(names.begin(), names.end(), value) != names.end()) return {};
            return "'" + value + "' is not one of " + Join(names);
          },
          "", flag));
}

}  // namespace

CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what) {
  return CLI::Validator(
      [low, high, what](std::string& value) -> std::string {
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) {
          return "'" + value + "' is not " + what;
        }
        return {};
      },
      "", "whole number");
}

const std::vector<std::string>& DimSizeNames() {
  static const std::vector<std::string> names{"1", "2", "4"};
  return names;
}

const std::vector<std::string>& InitialDistNames() {
  static const std::vector<std::string> names{"0.5", "0.4", "3:1:1:3", "1:1:3:3"};
  return names;
}

const std::vector<std::string>& DistanceNames() {
  static const std::vector<std::string> names{"nb", "0", "1", "2", "3", "4"};
  return names;
}

int ItemIndex(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

void AddSettingsOptions(CLI::App& command, Settings& settings) {
  command.add_option("--rounds", settings.maxRounds, "Round limit, any positive integer (window: 50|100|150|500)")
      ->capture_default_str()
      ->check(WholeNumberValidator(1, std::numeric_limits<std::int32_t>::max(), "a positive whole number"));
  command.add_option("--pmutation", settings.pMutation, "Flip probability per trait, 0 to 1 (window: 0.1|0.2|0.5)")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            double p = -1.0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), p);
            if (ec != std::errc() || end != value.data() + value.size() || !(p >= 0.0 && p <= 1.0)) {
              return "'" + value + "' is not a probability from 0 to 1";
            }
            return {};
          },
          "", "--pmutation"));
  AddItemOption(command, "--dimsize", DimSizeNames(), settings.dimSizeItem, "Traits in use");
  AddItemOption(command, "--initial-dist", InitialDistNames(), settings.initialDistItem, "Initial distribution");
  AddItemOption(command, "--distance", DistanceNames(), settings.distanceParItem, "Distance parameter e");
}

}  // namespace quillmere::cli
