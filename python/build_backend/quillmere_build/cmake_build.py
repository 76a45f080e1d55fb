# SPDX-License-Identifier: MIT
"""The project's CMake build as the backend drives it: configured for the
interpreter running the backend (unless a build is given), the module's
target built, its `python` install component installed."""

import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import sysconfig

NEEDS = ("building the module needs CMake 3.25 or later, a C++20 compiler, "
         "the interpreter's headers (python3-dev) and pybind11 "
         "(pybind11-dev); scripts/install-deps installs them on Debian 12")


class BuildError(Exception):
    pass


def interpreter_name():
    """A build folder's name for this interpreter: its kind and version,
    and which installation it is (its virtual environments share it)."""
    installation = os.path.realpath(sys.base_prefix).encode()
    return (f"{sys.implementation.cache_tag}-"
            f"{hashlib.sha256(installation).hexdigest()[:8]}")


def extension_name():
    return "_quillmere" + sysconfig.get_config_var("EXT_SUFFIX")


def _run(command, capture=False):
    """Runs command, its output in pip's log (`pip -v` shows it); returns
    that output when captured."""
    command = [str(part) for part in command]
    print("quillmere_build:", shlex.join(command), flush=True)
    pipe = subprocess.PIPE if capture else None
    try:
        done = subprocess.run(command, check=True, text=True, stdout=pipe,
                              stderr=subprocess.STDOUT if capture else None)
    except FileNotFoundError:
        raise BuildError(f"{command[0]} is not installed; {NEEDS}") from None
    except subprocess.CalledProcessError as failure:
        print(failure.stdout or "", flush=True)
        raise BuildError(f"{shlex.join(command[:4])} ... failed (exit "
                         f"{failure.returncode}), its output above; "
                         f"{NEEDS}") from None
    print(done.stdout or "", end="", flush=True)
    return done.stdout or ""


class CMakeBuild:
    def __init__(self, source, folder, own):
        self.source = source
        self.folder = folder
        self.own = own  # configured by the backend, for this interpreter

    @classmethod
    def for_settings(cls, source, config_settings):
        given = (config_settings or {}).get("build-dir")
        if not given:
            folder = source / "build" / f"python-{interpreter_name()}"
            return cls(source, folder, own=True)
        folder = (source / given).resolve()
        if not (folder / "CMakeCache.txt").exists():
            raise BuildError(f"build-dir {folder} is not a configured CMake "
                             "build (it has no CMakeCache.txt)")
        return cls(source, folder, own=False)

    def _configure(self):
        generator = []
        if not (self.folder / "CMakeCache.txt").exists() \
                and shutil.which("ninja"):
            generator = ["-G", "Ninja"]
        # The default preset's optimisation, without its warnings as
        # errors; the tests and benchmarks are not the package's.
        output = _run([
            "cmake", "-S", self.source, "-B", self.folder, *generator,
            "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG",
            "-DQUILLMERE_BUILD_TESTS=OFF", "-DQUILLMERE_BUILD_BENCH=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}"], capture=True)
        for line in output.splitlines():
            if "Python module: skipped" in line:
                raise BuildError(f"the CMake build leaves the module out "
                                 f"({line.lstrip('- ')}); {NEEDS}")

    def build_package(self):
        """Builds the module; returns the folder that holds the build's
        package `quillmere`, with the extension for this interpreter."""
        if self.own:
            self._configure()
        parallel = []
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            parallel = ["--parallel", str(os.cpu_count() or 1)]
        _run(["cmake", "--build", self.folder, "--target", "quillmere_python",
              *parallel])
        built = self.folder / "python"
        self._check_extension(built / "quillmere")
        return built

    def install_package(self, prefix):
        """Builds the module, installs the package into prefix/quillmere."""
        self.build_package()
        _run(["cmake", "--install", self.folder, "--component", "python",
              "--prefix", prefix])
        self._check_extension(prefix / "quillmere")

    def _check_extension(self, package):
        if (package / extension_name()).exists():
            return
        found = sorted(path.name for path in package.glob("_quillmere*.so"))
        if not found:
            raise BuildError(f"the build in {self.folder} made no module in "
                             f"{package}")
        raise BuildError(
            f"the build in {self.folder} holds {', '.join(found)}, for "
            f"another interpreter than {sys.executable} (Python "
            f"{sys.version.split()[0]}, which loads {extension_name()}); "
            "give a build configured for it (-DPython3_EXECUTABLE=...) or "
            "none")
