#include "cli/choice_options.h"

#include <cstdint>
#include <functional>

#include <CLI/CLI.hpp>

namespace quillmere::cli {

using namespace experiments;
namespace {

// An option whose value must be one of `names`; stores the item index.
void AddItemOption(CLI::App& command, const std::string& flag, const std::vector<std::string>& names, int& item,
                   const std::string& description) {
  command
      .add_option_function<std::string>(
          flag, [&names, &item](const std::string& value) { item = ItemIndex(names, value); },
          description + " (" + JoinNames(names) + ", default " + names[static_cast<std::size_t>(item)] + ")")
      ->type_name(JoinNames(names))
      ->check(CLI::Validator([&names](std::string& value) { return CheckItem(names, value); }, "", flag));
}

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

void AddItemListOption(CLI::App& command, const std::string& flag, const std::vector<std::string>& names,
                       std::vector<int>& items, const std::string& description) {
  AddListOption<int>(
      command, flag, items,
      [&names](const std::string& list, std::vector<int>& values) { return ReadItemList(list, names, values); }, "LIST",
      description + ", from " + JoinNames(names, ",") + " (default " + names[static_cast<std::size_t>(items[0])] + ")");
}

}  // namespace

CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what) {
  return CLI::Validator([low, high, what](std::string& value) { return CheckWholeNumber(value, low, high, what); }, "",
                        "whole number");
}

void AddSettingsOptions(CLI::App& command, Settings& settings) {
  command.add_option("--rounds", settings.maxRounds, "Round limit, 1 to 2147483647 (window: 50|100|150|500)")
      ->capture_default_str()
      ->check(CLI::Validator([](std::string& value) { return CheckRounds(value); }, "", "whole number"));
  command.add_option("--pmutation", settings.pMutation, "Flip probability per trait, 0 to 1 (window: 0.1|0.2|0.5)")
      ->capture_default_str()
      ->check(CLI::Validator([](std::string& value) { return CheckPMutation(value); }, "", "--pmutation"));
  AddItemOption(command, "--dimsize", DimSizeNames(), settings.dimSizeItem, "Traits in use");
  AddItemOption(command, "--initial-dist", InitialDistNames(), settings.initialDistItem, "Initial distribution");
  AddItemOption(command, "--distance", DistanceNames(), settings.distanceParItem, "Distance parameter e");
  command.add_option("--size", settings.side, "Side of the torus, 5 to 2000 (window: 50)")
      ->capture_default_str()
      ->check(CLI::Validator([](std::string& value) { return CheckSize(value); }, "", "--size"));
  command
      .add_option_function<std::string>(
          "--radius",
          [&settings](const std::string& value) { settings.radius = value == "max" ? 0 : std::stoi(value); },
          "Largest distance of the score, below half the side (default max: 24 for 50)")
      ->type_name("R|max")
      ->check(CLI::Validator([](std::string& value) { return CheckRadius(value); }, "", "--radius"));
}

void AddSettingsListOptions(CLI::App& command, SettingsLists& lists) {
  AddListOption<std::int32_t>(command, "--rounds", lists.maxRounds, ReadRoundsList, "LIST",
                              "Round limits, each 1 to 2147483647 (window: 50,100,150,500; default " +
                                  std::to_string(lists.maxRounds[0]) + ")");
  AddListOption<double>(
      command, "--pmutation", lists.pMutations, ReadPMutationList, "LIST",
      "Flip probabilities, 0 to 1 (window: 0.1,0.2,0.5; default " + PMutationText(lists.pMutations[0]) + ")");
  AddItemListOption(command, "--dimsize", DimSizeNames(), lists.dimSizeItems, "Traits in use");
  AddItemListOption(command, "--initial-dist", InitialDistNames(), lists.initialDistItems, "Initial distributions");
  AddItemListOption(command, "--distance", DistanceNames(), lists.distanceParItems, "Distance parameters e");
  AddListOption<int>(command, "--size", lists.sides, ReadSizeList, "LIST",
                     "Sides of the torus, 5 to 2000 (window: 50; default 50)");
  AddListOption<int>(command, "--radius", lists.radii, ReadRadiusList, "LIST",
                     "Largest distances of the score, each below half of every side, or max (default max)");
}

CLI::Validator NonEmptyNameValidator() {
  return CLI::Validator([](std::string& value) { return value.empty() ? std::string("the name is empty") : ""; }, "",
                        "name");
}

}  // namespace quillmere::cli
