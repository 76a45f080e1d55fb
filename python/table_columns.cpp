// SPDX-License-Identifier: MIT
#include "python/table_columns.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include <pybind11/stl.h>

#include "python/numpy_arrays.h"
#include "stats/run_log.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;
using experiments::Cell;
using experiments::ColumnKind;

// The entropy as the log prints it, read back as a number.
double LoggedEntropy(double entropy) {
  // The double returned is the one nearest the printed decimals, not the entropy's full value, so
  // the column agrees with the log. from_chars ignores the locale, so a host process that sets a
  // decimal comma changes nothing.
  const std::string text = FixedPoint4(entropy);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

ColumnValues::ColumnValues(ColumnKind kind) : kind_(kind) {
  // The alternative set here must match the index Add uses for the same kind (0 int64, 1 uint64, 2
  // double, 3 string); otherwise std::get throws std::bad_variant_access.
  switch (kind) {
    case ColumnKind::kWhole: values_ = std::vector<std::int64_t>(); break;
    case ColumnKind::kSeed: values_ = std::vector<std::uint64_t>(); break;
    case ColumnKind::kReal:
    case ColumnKind::kLogged:
    case ColumnKind::kMaybeWhole:
    case ColumnKind::kMaybeReal: values_ = std::vector<double>(); break;
    case ColumnKind::kText: values_ = std::vector<std::string>(); break;
  }
}

void ColumnValues::Add(const Cell& cell) {
  switch (kind_) {
    case ColumnKind::kWhole: std::get<0>(values_).push_back(std::get<std::int64_t>(cell)); return;
    case ColumnKind::kSeed: std::get<1>(values_).push_back(std::get<std::uint64_t>(cell)); return;
    case ColumnKind::kReal: std::get<2>(values_).push_back(std::get<double>(cell)); return;
    case ColumnKind::kLogged: std::get<2>(values_).push_back(LoggedEntropy(std::get<double>(cell))); return;
    // A cell without an int64 counts as missing. Integer arrays have no NaN to mark the gap, so
    // the numbers become doubles: 7 is stored as 7.0.
    case ColumnKind::kMaybeWhole: {
      const auto* n = std::get_if<std::int64_t>(&cell);
      std::get<2>(values_).push_back(n != nullptr ? static_cast<double>(*n) : std::nan(""));
      return;
    }
    case ColumnKind::kMaybeReal: {
      const auto* x = std::get_if<double>(&cell);
      std::get<2>(values_).push_back(x != nullptr ? *x : std::nan(""));
      return;
    }
    case ColumnKind::kText: std::get<3>(values_).push_back(std::get<std::string>(cell)); return;
  }
}

py::object ColumnValues::Take() {
  return std::visit(
      [](auto& values) -> py::object {
        using Value = typename std::decay_t<decltype(values)>::value_type;
        // Strings are copied into Python objects, and dtype object keeps them as str where NumPy
        // would otherwise pick a fixed-width text type; clear() then empties the column.
        if constexpr (std::is_same_v<Value, std::string>) {
          py::object column = py::module_::import("numpy").attr("array")(py::cast(values), "dtype"_a = "object");
          values.clear();
          return column;
        } else {
          return ArrayOf(std::move(values));
        }
      },
      values_);
}

}  // namespace quillmere::python
