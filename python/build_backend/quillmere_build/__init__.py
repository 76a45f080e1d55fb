# SPDX-License-Identifier: MIT
"""The build backend of the package `quillmere` (PEP 517, and PEP 660 for
editable installs): the project's CMake build makes the module for the
interpreter that runs the backend, and a wheel holds what the build's
`python` install component puts into a site-packages folder. It needs the
standard library and CMake only, so pip builds offline, in an isolated
environment or not.

Config settings (pip's --config-settings KEY=VALUE):
  build-dir=DIR  an existing CMake build to take the module from, built up
                 to date first (build-dir=build/default after `make build`);
                 it must have been configured for this interpreter's kind of
                 extension. Without it the backend keeps a build of its own,
                 build/python-<interpreter>, configured for the interpreter
                 that runs it.
"""

import pathlib
import tempfile

from quillmere_build import cmake_build, project, sdist, wheel_file


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None,
                metadata_directory=None):
    source = pathlib.Path.cwd()
    build = cmake_build.CMakeBuild.for_settings(source, config_settings)
    with tempfile.TemporaryDirectory(prefix="quillmere-wheel-") as staging:
        build.install_package(pathlib.Path(staging))
        files = wheel_file.files_under(staging)
    return wheel_file.write_wheel(pathlib.Path(wheel_directory),
                                  project.read(source), files)


def build_editable(wheel_directory, config_settings=None,
                   metadata_directory=None):
    """A wheel whose one file puts the build's package folder on sys.path:
    its Python files link to the sources, and rebuilding the module
    (`cmake --build DIR --target quillmere_python`) updates the one
    installed."""
    source = pathlib.Path.cwd()
    build = cmake_build.CMakeBuild.for_settings(source, config_settings)
    folder = build.build_package()
    files = {"quillmere_editable.pth": f"{folder}\n".encode()}
    return wheel_file.write_wheel(pathlib.Path(wheel_directory),
                                  project.read(source), files)


def build_sdist(sdist_directory, config_settings=None):
    source = pathlib.Path.cwd()
    return sdist.write_sdist(pathlib.Path(sdist_directory), source,
                             project.read(source))
