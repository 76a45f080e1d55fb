// SPDX-License-Identifier: MIT
#pragma once
// The runner's tables as columns: for each column of a table (see
// experiments/tables/table_schema.h), under its name and in its order, a NumPy array
// of the numbers the runner writes, as pandas reads its files. The column's
// kind gives the array's type: whole numbers int64 (the seed uint64), the
// rest float64 (`improved` NaN for round 0, which the runner leaves empty;
// `entropy4` the log's four-decimal value); spellings and the stop reason
// are str objects. Rows are added without the interpreter lock; Take needs it.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <pybind11/pybind11.h>

#include "experiments/tables/table_schema.h"

namespace quillmere::python {

namespace py = pybind11;

// The values of one column, held as its kind's NumPy type will hold them.
class ColumnValues {
 public:
  explicit ColumnValues(experiments::ColumnKind kind);
  void Add(const experiments::Cell& cell);
  py::object Take();

 private:
  experiments::ColumnKind kind_;
  std::variant<std::vector<std::int64_t>, std::vector<std::uint64_t>, std::vector<double>, std::vector<std::string>>
      values_;
};

template <class Row>
class TableColumns {
 public:
  explicit TableColumns(const experiments::Table<Row>& table) : table_(table) {
    for (const auto& column : table_) columns_.emplace_back(column.kind);
  }

  void Add(const Row& row) {
    for (std::size_t c = 0; c < table_.size(); ++c) columns_[c].Add(table_[c].value(row));
  }

  // The columns under their names, in order.
  py::dict Take() {
    py::dict taken;
    for (std::size_t c = 0; c < table_.size(); ++c) taken[py::str(table_[c].name)] = columns_[c].Take();
    return taken;
  }

 private:
  const experiments::Table<Row>& table_;
  std::vector<ColumnValues> columns_;
};

}  // namespace quillmere::python
