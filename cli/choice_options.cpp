#include "cli/choice_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>

#include <CLI/CLI.hpp>

namespace quillmere::cli {
namespace {

std::string Join(const std::vector<std::string>& names, const std::string& separator = "|") {
  std::string joined;
  for (const auto& n : names) {
    if (!joined.empty()) joined += separator;
    joined += n;
  }
  return joined;
}

std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) {
    return "'" + value + "' is not " + what;
  }
  return {};
}

std::function<std::string(const std::string&)> ItemCheck(const std::vector<std::string>& names) {
  return [&names](const std::string& value) -> std::string {
    if (std::find(names.begin(), names.end(), value) != names.end()) return {};
    return "'" + value + "' is not one of " + Join(names);
  };
}

double ParsePMutation(const std::string& value) {
  double p = 0.0;
  std::from_chars(value.data(), value.data() + value.size(), p);
  return p == 0.0 ? 0.0 : p;  // "-0" is the probability 0, written "0"
}

// An option whose value must be one of `names`; stores the item index.
void AddItemOption(CLI::App& command, const std::string& flag, const std::vector<std::string>& names, int& item,
                   const std::string& description) {
  command
      .add_option_function<std::string>(
          flag, [&names, &item](const std::string& value) { item = ItemIndex(names, value); },
          description + " (" + Join(names) + ", default " + names[static_cast<std::size_t>(item)] + ")")
      ->type_name(Join(names))
      ->check(CLI::Validator([check = ItemCheck(names)](std::string& value) { return check(value); }, "", flag));
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    entries.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return entries;
    start = comma + 1;
  }
}

// Reads a comma-separated list: each entry passes `check` and is converted by
// `convert`; no entry may stand for a value listed before it.
template <class T>
std::string ReadList(const std::string& list, const std::function<std::string(const std::string&)>& check,
                     const std::function<T(const std::string&)>& convert, std::vector<T>& values) {
  values.clear();
  for (const auto& entry : SplitList(list)) {
    if (entry.empty()) return "'" + list + "' has an empty entry";
    if (std::string complaint = check(entry); !complaint.empty()) return complaint;
    const T value = convert(entry);
    if (std::find(values.begin(), values.end(), value) != values.end()) return "'" + entry + "' is listed twice";
    values.push_back(value);
  }
  return {};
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
      description + ", from " + Join(names, ",") + " (default " + names[static_cast<std::size_t>(items[0])] + ")");
}

}  // namespace

CLI::Validator WholeNumberValidator(std::uint64_t low, std::uint64_t high, const std::string& what) {
  return CLI::Validator([low, high, what](std::string& value) { return CheckWholeNumber(value, low, high, what); }, "",
                        "whole number");
}

std::string CheckRounds(const std::string& value) {
  return CheckWholeNumber(value, 1, std::numeric_limits<std::int32_t>::max(), "a positive whole number");
}

std::string CheckPMutation(const std::string& value) {
  double p = -1.0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), p);
  if (ec != std::errc() || end != value.data() + value.size() || !(p >= 0.0 && p <= 1.0)) {
    return "'" + value + "' is not a probability from 0 to 1";
  }
  return {};
}

std::string CheckSize(const std::string& value) {
  return CheckWholeNumber(value, kMinSide, kMaxSide,
                          "a side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
}

std::string CheckRadius(const std::string& value) {
  if (value == "max") return {};
  return CheckWholeNumber(value, 1, static_cast<std::uint64_t>(LargestRadius(kMaxSide)),
                          "max or a whole number from 1 (below half the side)");
}

std::string RadiusText(int radius) { return radius == 0 ? "max" : std::to_string(radius); }

std::string CheckRadiiFitSides(const std::vector<int>& radii, const std::vector<int>& sides) {
  for (const int radius : radii) {
    for (const int side : sides) {
      if (radius > LargestRadius(side)) {
        return "--radius: " + std::to_string(radius) + " does not fit a side of " + std::to_string(side) +
               " (rings must stay below half the side: at most " + std::to_string(LargestRadius(side)) + ")";
      }
    }
  }
  return {};
}

std::string PMutationText(double pMutation) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, pMutation);
  return std::string(text, ec == std::errc() ? end : text);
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

std::string CheckItem(const std::vector<std::string>& names, const std::string& value) {
  return ItemCheck(names)(value);
}

int ItemIndex(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

void AddSettingsOptions(CLI::App& command, Settings& settings) {
  command.add_option("--rounds", settings.maxRounds, "Round limit, any positive integer (window: 50|100|150|500)")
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

std::string ReadRoundsList(const std::string& list, std::vector<std::int32_t>& values) {
  return ReadList<std::int32_t>(
      list, CheckRounds, [](const std::string& v) { return static_cast<std::int32_t>(std::stol(v)); }, values);
}

std::string ReadPMutationList(const std::string& list, std::vector<double>& values) {
  return ReadList<double>(list, CheckPMutation, ParsePMutation, values);
}

std::string ReadItemList(const std::string& list, const std::vector<std::string>& names, std::vector<int>& items) {
  return ReadList<int>(
      list, ItemCheck(names), [&names](const std::string& v) { return ItemIndex(names, v); }, items);
}

std::string ReadSizeList(const std::string& list, std::vector<int>& values) {
  return ReadList<int>(
      list, CheckSize, [](const std::string& v) { return std::stoi(v); }, values);
}

std::string ReadRadiusList(const std::string& list, std::vector<int>& values) {
  return ReadList<int>(
      list, CheckRadius, [](const std::string& v) { return v == "max" ? 0 : std::stoi(v); }, values);
}

void AddSettingsListOptions(CLI::App& command, SettingsLists& lists) {
  AddListOption<std::int32_t>(
      command, "--rounds", lists.maxRounds, ReadRoundsList, "LIST",
      "Round limits, positive integers (window: 50,100,150,500; default " + std::to_string(lists.maxRounds[0]) + ")");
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
