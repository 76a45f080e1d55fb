// SPDX-License-Identifier: MIT
#pragma once
// Populations as NumPy arrays: side x side strategy numbers (1 to
// 2^DimSize; 50 x 50 by default), rows from the top, columns from the left;
// the --dump-world text holds each number minus one.

#include <cstdint>
#include <memory>
#include <vector>

#include <pybind11/pybind11.h>

#include "model/model_state.h"

namespace quillmere::python {

namespace py = pybind11;

// Appends the population's strategy numbers, row by row from the top.
void AppendStrategyNumbers(const Model& model, std::vector<std::uint16_t>& numbers);

// Reads `array` as a starting population for DimSize `dimSize`;
// a square array gives the side. Raises ValueError naming its type, its shape
// or the first value that is no strategy number of that DimSize.
std::unique_ptr<TWorld> WorldFromArray(const py::handle& array, int dimSize);

}  // namespace quillmere::python
