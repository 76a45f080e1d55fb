// SPDX-License-Identifier: MIT
#include "python/world_array.h"

#include <sstream>
#include <string>

#include <pybind11/numpy.h>

#include "model/settings.h"
#include "model/world_text.h"

namespace quillmere::python {
namespace {

py::value_error Malformed(const std::string& what) { return py::value_error("world: " + what); }

// Written as Python prints a tuple: (50, 40), (2500,) for one axis, () for none.
std::string ShapeText(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t axis = 0; axis < array.ndim(); ++axis) {
    text += (axis > 0 ? ", " : "") + std::to_string(array.shape(axis));
  }
  return text + (array.ndim() == 1 ? ",)" : ")");
}

}  // namespace

void AppendStrategyNumbers(const Model& model, std::vector<std::uint16_t>& numbers) {
  const int side = model.World.Side();
  // Y runs in the outer loop, which gives row-major order: with side 50, X = 3, Y = 2 lands 52
  // places after the first number. What the vector already holds stays in front.
  for (int Y = 1; Y <= side; ++Y) {
    for (int X = 1; X <= side; ++X) numbers.push_back(static_cast<std::uint16_t>(model.StrategyNo(X, Y)));
  }
}

std::unique_ptr<TWorld> WorldFromArray(const py::handle& object, int dimSize) {
  const std::int64_t strategies = std::int64_t{1} << dimSize;
  const py::array array = py::module_::import("numpy").attr("asarray")(object);
  const char kind = array.dtype().kind();
  // Tested before the cast below, which would cut 1.7 down to 1 unnoticed; floats are refused even
  // when whole, and so are booleans.
  if (kind != 'i' && kind != 'u') {
    throw Malformed("an array of " + std::string(py::str(array.dtype())) + ", not of whole numbers");
  }
  // The axis count comes first because shape(1) throws on an array with fewer axes.
  if (array.ndim() != 2 || array.shape(0) != array.shape(1) || array.shape(0) < kMinSide || array.shape(0) > kMaxSide) {
    throw Malformed("shape " + ShapeText(array) + " is not (side, side) with a side from " + std::to_string(kMinSide) +
                    " to " + std::to_string(kMaxSide));
  }
  const auto numbers = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
  const auto view = numbers.unchecked<2>();
  for (py::ssize_t row = 0; row < view.shape(0); ++row) {
    for (py::ssize_t column = 0; column < view.shape(1); ++column) {
      if (view(row, column) >= 1 && view(row, column) <= strategies) continue;
      // Taken from the caller's array, since the cast can change it: an unsigned 2^64 - 1 turns
      // into -1, fails the range test and is still named as given.
      const py::object value = array[py::make_tuple(row, column)];
      throw Malformed("the value " + std::string(py::str(value)) + " at [" + std::to_string(row) + ", " +
                      std::to_string(column) + "] is not a strategy number of DimSize " + std::to_string(dimSize) +
                      " (1 to " + std::to_string(strategies) + ")");
    }
  }
  auto world = std::make_unique<TWorld>(static_cast<int>(array.shape(0)));
  for (int Y = 1; Y <= world->Side(); ++Y) {
    for (int X = 1; X <= world->Side(); ++X) {
      // The number less one is spelled in binary, highest bit in Strategy[1]: for dimSize 3,
      // number 6 gives code 5, stored as 1, 0, 1.
      const auto code = static_cast<int>(view(Y - 1, X - 1) - 1);
      TAgent& agent = (*world)(X, Y);
      agent = TAgent{};
      for (int i = 1; i <= dimSize; ++i) agent.Strategy[i] = static_cast<std::uint8_t>((code >> (dimSize - i)) & 1);
    }
  }
  return world;
}

}  // namespace quillmere::python
