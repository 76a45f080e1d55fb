// SPDX-License-Identifier: MIT
#pragma once
// NumPy arrays that take over a vector's storage: no copy, and the storage
// is freed with the array.

#include <utility>
#include <vector>

#include <pybind11/numpy.h>

namespace quillmere::python {

namespace py = pybind11;

// `shape` empty: one dimension, the vector's length.
template <class T>
py::array_t<T> ArrayOf(std::vector<T>&& values, std::vector<py::ssize_t> shape = {}) {
  auto* owned = new std::vector<T>(std::move(values));
  const py::capsule owner(owned, [](void* storage) { delete static_cast<std::vector<T>*>(storage); });
  if (shape.empty()) shape.push_back(static_cast<py::ssize_t>(owned->size()));
  return py::array_t<T>(shape, owned->data(), owner);
}

}  // namespace quillmere::python
