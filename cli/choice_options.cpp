// SPDX-License-Identifier: MIT
#include "cli/choice_options.h"

#include <cstdint>
#include <functional>

#include <CLI/CLI.hpp>

namespace quillmere::cli {

using namespace experiments;
namespace {

constexpr const char* kDimSizeHelp = "Traits in use, 1 to 10 (window: 1|2|4)";
constexpr const char* kInitialDistHelp =
    "Initial traits: a threshold T from 0 to 1 (each trait 1 below it) or pair shares A:B:C:D in eighths "
    "summing to 8 (window: 0.5|0.4|3:1:1:3|1:1:3:3)";
constexpr const char* kDistanceHelp = "Distance weights: nb or an exponent from 0 to 8 (window: nb|0|1|2|3|4)";

// An option of one value read by `parse` and given to the settings by `set`.
template <class T>
void AddValueOption(CLI::App& command, const std::string& flag, Settings& settings,
                    std::optional<SettingError> (*parse)(std::string_view, T&), void (*set)(Settings&, const T&),
                    std::string (*check)(const std::string&), const std::string& typeName,
                    const std::string& description) {
  AddCheckedOption(
      command, flag, check,
      [&settings, parse, set](const std::string& text) {
        T value{};
        parse(text, value);
        set(settings, value);
      },
      description)
      ->type_name(typeName);
}

void SetDimSizeValue(Settings& s, const int& dimSize) { SetDimSize(s, dimSize); }

// An option taking a comma-separated list read by `read`.
template <class T>
void AddListOption(CLI::App& command, const std::string& flag, std::vector<T>& values,
                   std::function<std::string(const std::string&, std::vector<T>&)> read, const std::string& typeName,
                   const std::string& description) {
  command
      .add_option_function<std::string>(
          flag, [&values, read](const std::string& list) { read(list, values); }, description)
      ->type_name(typeName)
      ->check(CLI::Validator(
          [read](std::string& list) {
            std::vector<T> scratch;
            return read(list, scratch);
          },
          "", flag));
}

}  // namespace

CLI::Option* AddCheckedOption(CLI::App& command, const std::string& flag,
                              std::function<std::string(const std::string&)> check,
                              std::function<void(const std::string&)> set, const std::string& description) {
  return command.add_option_function<std::string>(flag, std::move(set), description)
      ->check(CLI::Validator([check = std::move(check)](std::string& value) { return check(value); }, "", flag));
}

void AddSettingsOptions(CLI::App& command, Settings& settings) {
  AddCheckedOption(
      command, "--rounds", CheckRounds,
      [&settings](const std::string& value) { settings.maxRounds = static_cast<std::int32_t>(WholeNumberOf(value)); },
      "Round limit, 1 to 2147483647 (window: 50|100|150|500)")
      ->type_name("INT")
      ->default_str(std::to_string(settings.maxRounds));
  AddCheckedOption(
      command, "--pmutation", [](const std::string& value) { return CheckPMutation(value); },
      [&settings](const std::string& value) { settings.pMutation = PMutationOf(value); },
      "Flip probability per trait, 0 to 1 (window: 0.1|0.2|0.5)")
      ->type_name("FLOAT")
      ->default_str(PMutationText(settings.pMutation));
  AddValueOption<int>(command, "--dimsize", settings, ParseDimSize, SetDimSizeValue, CheckDimSize, "D",
                      kDimSizeHelp + std::string(" (default 2)"));
  AddValueOption<InitialDist>(command, "--initial-dist", settings, ParseInitialDist, SetInitialDist, CheckInitialDist,
                              "T|A:B:C:D", kInitialDistHelp + std::string(" (default 0.4)"));
  AddValueOption<DistancePar>(command, "--distance", settings, ParseDistancePar, SetDistance, CheckDistance, "nb|E",
                              kDistanceHelp + std::string(" (default 4)"));
  AddCheckedOption(
      command, "--size", CheckSize,
      [&settings](const std::string& value) { settings.side = static_cast<int>(WholeNumberOf(value)); },
      "Side of the torus, 5 to 2000 (window: 50)")
      ->type_name("INT")
      ->default_str(std::to_string(settings.side));
  AddCheckedOption(
      command, "--radius", CheckRadius, [&settings](const std::string& value) { settings.radius = RadiusOf(value); },
      "Largest distance of the score, below half the side (default max: 24 for 50)")
      ->type_name("R|max");
}

void AddSettingsListOptions(CLI::App& command, SettingsLists& lists) {
  AddListOption<std::int32_t>(command, "--rounds", lists.maxRounds, ReadRoundsList, "LIST",
                              "Round limits, each 1 to 2147483647 (window: 50,100,150,500; default " +
                                  std::to_string(lists.maxRounds[0]) + ")");
  AddListOption<double>(
      command, "--pmutation", lists.pMutations, ReadPMutationList, "LIST",
      "Flip probabilities, 0 to 1 (window: 0.1,0.2,0.5; default " + PMutationText(lists.pMutations[0]) + ")");
  AddListOption<int>(command, "--dimsize", lists.dimSizes, ReadDimSizeList, "LIST",
                     kDimSizeHelp + std::string(", each (default 2)"));
  AddListOption<InitialDist>(command, "--initial-dist", lists.initialDists, ReadInitialDistList, "LIST",
                             kInitialDistHelp + std::string(", each (default 0.4)"));
  AddListOption<DistancePar>(command, "--distance", lists.distances, ReadDistanceList, "LIST",
                             kDistanceHelp + std::string(", each (default 4)"));
  AddListOption<int>(command, "--size", lists.sides, ReadSizeList, "LIST",
                     "Sides of the torus, 5 to 2000 (window: 50; default 50)");
  AddListOption<int>(command, "--radius", lists.radii, ReadRadiusList, "LIST",
                     "Largest distances of the score, each below half of every side, or max (default max)");
}

CLI::Validator NonEmptyNameValidator() {
  return CLI::Validator([](std::string& value) { return value.empty() ? std::string("the name is empty") : ""; }, "",
                        "name");
}

CLI::Validator NoStandardStreamValidator(const std::string& why) {
  return CLI::Validator(
      [why](std::string& value) {
        return value == "-" ? "'-' (standard output or input) cannot be taken here: " + why : std::string();
      },
      "", "name");
}

void AddCorrelationDistanceOption(CLI::App& command, int& distance) {
  AddWholeNumberOption(command, "--correlation-distance", distance, 1, 100000, "a whole number from 1 to 100000",
                       "The correlation's largest distance (default 24, the window's radius; at most what the side "
                       "allows, (side - 1) / 2)")
      ->type_name("R");
}

}  // namespace quillmere::cli
