// SPDX-License-Identifier: MIT
// The extension module: the engine's runs and sweeps with the runner's plan,
// rows and pictures, for the package `quillmere`.

#include <string>

#include <pybind11/pybind11.h>

#include "experiments/build_info.h"
#include "experiments/outputs/picture_module.h"
#include "python/bindings.h"

PYBIND11_MODULE(_quillmere, module) {
  namespace py = pybind11;
  module.doc() = "The engine of Quillmere; use the package quillmere.";
  module.attr("__version__") = QUILLMERE_VERSION;
  module.def("build_info", [] {
    return py::dict(py::arg("version") = quillmere::experiments::ProgramVersion(),
                    py::arg("revision") = quillmere::experiments::SourceRevision());
  });
  module.def("pictures_available", [] {
    std::string why;
    const bool available = quillmere::experiments::LoadPictureModule(why) != nullptr;
    return py::make_tuple(available, why);
  });
  quillmere::python::BindRun(module);
  quillmere::python::BindSweep(module);
  quillmere::python::BindSimulation(module);
  quillmere::python::BindMeasures(module);
}
