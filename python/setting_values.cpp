// SPDX-License-Identifier: MIT
#include "python/setting_values.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "experiments/settings/points_file.h"

namespace quillmere::python {
namespace {

// Python's and NumPy's booleans count as whole numbers there, but a true
// distance or DimSize is a mistake.
bool IsBool(const py::handle& value) {
  return py::isinstance<py::bool_>(value) || py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

// PyIndex_Check looks for `__index__`, which Python and NumPy integers have and floats lack, so
// 3.0 is not a whole number here. Booleans have to be excluded first because Python's bool is a
// subclass of int.
bool IsWholeNumber(const py::handle& value) { return !IsBool(value) && PyIndex_Check(value.ptr()) != 0; }

// PyNumber_Index turns a NumPy integer into a plain Python int and returns a new reference, which
// the steal takes over without another increment. A null result means a Python error is already
// set, and that error is the one thrown.
py::int_ AsInt(const py::handle& value) {
  PyObject* number = PyNumber_Index(value.ptr());
  if (number == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(number);
}

std::string Text(const py::handle& value) { return py::str(value); }

// The runner's spelling of one value: text as it is, a whole number in
// decimal, another number as the shortest decimal of its double (which reads
// back to that double); anything else as its repr, which the checks refuse.
std::string Spelling(const py::handle& value) {
  // The order of these tests matters. Integers also have `__float__`, so testing for it first
  // would spell 5 as "5.0". A NumPy float goes through py::float_ because its own repr may carry a
  // type name, and a float32 0.1 comes out as 0.10000000149011612. True has `__float__` too, so it
  // is held back here and ends as "True".
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (IsWholeNumber(value)) return Text(AsInt(value));
  if (!IsBool(value) && py::hasattr(value, "__float__"))
    return py::repr(py::float_(py::reinterpret_borrow<py::object>(value)));
  return py::repr(value);
}

// One value, or with `lists` the items of a list, tuple, range or array.
std::vector<std::string> Spellings(const py::handle& value, bool lists) {
  // Text and bytes are sequences to Python as well; without this test "nb" would be split into "n"
  // and "b". A set or a generator is not a sequence and is spelled whole by its repr.
  if (!lists || py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) || !PySequence_Check(value.ptr())) {
    return {Spelling(value)};
  }
  // Each item held while it is spelled: an array's items are new objects,
  // freed as soon as nothing owns them.
  const auto items = py::reinterpret_borrow<py::sequence>(value);
  std::vector<std::string> spellings;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const py::object item = items[i];
    spellings.push_back(Spelling(item));
  }
  return spellings;
}

py::value_error Refused(const std::string& name, const std::string& complaint) {
  return py::value_error(name + ": " + complaint);
}

}  // namespace

std::string SpellingOf(const py::handle& value) { return Spelling(value); }

experiments::SettingsLists ReadSettings(const py::dict& values, bool lists) {
  experiments::SettingsLists settings;
  for (const SettingAxis& axis : SettingAxes()) {
    const std::string name(axis.column);
    if (!values.contains(name)) continue;
    // Each value is read alone first, so that a wrong one is named as itself.
    std::string list;
    for (const std::string& spelling : Spellings(values[name.c_str()], lists)) {
      Settings scratch;
      if (const std::string complaint = axis.read(spelling, scratch); !complaint.empty())
        throw Refused(name, complaint);
      list += (list.empty() ? "" : ",") + spelling;
    }
    if (list.empty()) throw Refused(name, "the list is empty");
    if (const std::string complaint = settings.Read(axis, list); !complaint.empty()) throw Refused(name, complaint);
  }
  return settings;
}

void UseWorldSide(experiments::SettingsLists& settings, const py::dict& values, int side) {
  if (values.contains("size") && settings.Of("size") != std::vector<std::string>{std::to_string(side)}) {
    throw Refused("size", "the world array is " + std::to_string(side) + " x " + std::to_string(side));
  }
  settings.Read("size", std::to_string(side));
}

void CheckRadii(const experiments::SettingsLists& settings) {
  if (const auto problem = experiments::CheckCombinations(settings)) throw py::value_error(problem->Line());
}

experiments::Points ReadPoints(const py::handle& records, const experiments::SettingsLists& settings) {
  for (const SettingAxis& axis : SettingAxes()) {
    if (settings.Of(axis).size() != 1) {
      throw Refused(std::string(axis.column), "a sweep of points takes one value of it, for the points that lack it");
    }
  }
  // The records as the text of a points file: a header, then a line per point.
  const auto rows = py::reinterpret_borrow<py::list>(records);
  std::vector<std::string> names;
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto row = py::reinterpret_borrow<py::dict>(rows[r]);
    std::vector<std::string> keys;
    for (const auto& item : row) keys.push_back(py::str(item.first));
    if (r == 0) {
      names = keys;
      for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
      text += '\n';
    } else if (std::is_permutation(keys.begin(), keys.end(), names.begin(), names.end()) == false) {
      throw py::value_error("points: point " + std::to_string(r) + " names other settings than point 0");
    }
    std::string line;
    for (const std::string& name : names) {
      const py::object value = row[py::str(name)];
      const std::string spelling = Spelling(value);
      if (spelling.find_first_of(",\n\r\"") != std::string::npos) {
        throw py::value_error("points: point " + std::to_string(r) + ": " + name + ": '" + spelling +
                              "' is not a value of it");
      }
      line += (line.empty() ? "" : ",") + spelling;
    }
    text += line + '\n';
  }
  const Settings defaults = experiments::FirstSettings(settings);
  experiments::Points points;
  experiments::PointColumns columns;
  if (std::string complaint = experiments::ReadPointsText("points", text, defaults, points, columns);
      !complaint.empty()) {
    throw py::value_error(complaint);
  }
  return points;
}

// The bounds are compared as Python ints, before any narrowing, so -1 or 2^70 is refused with its
// own digits in the message instead of failing or wrapping in the cast. Once both comparisons
// pass, the value fits std::uint64_t.
std::uint64_t ReadWholeNumber(const char* name, const py::handle& value, std::uint64_t low, std::uint64_t high) {
  const std::string range =
      "a whole number from " + std::to_string(low) + " to " + (high == UINT64_MAX ? "2^64-1" : std::to_string(high));
  if (!IsWholeNumber(value)) throw Refused(name, std::string(py::repr(value)) + " is not " + range);
  const py::int_ number = AsInt(value);
  if (PyObject_RichCompareBool(number.ptr(), py::int_(low).ptr(), Py_LT) == 1 ||
      PyObject_RichCompareBool(number.ptr(), py::int_(high).ptr(), Py_GT) == 1) {
    throw Refused(name, Text(number) + " is not " + range);
  }
  return number.cast<std::uint64_t>();
}

std::optional<std::uint64_t> ReadSeed(const py::handle& value) {
  if (value.is_none()) return std::nullopt;
  return ReadWholeNumber("seed", value, 0, UINT64_MAX);
}

}  // namespace quillmere::python
