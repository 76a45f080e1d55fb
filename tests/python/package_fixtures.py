# SPDX-License-Identifier: MIT
"""Fresh virtual environments for the package tests, and pip run in them
with nothing fetched and nothing of the test's own environment (its
PYTHONPATH holds the build tree's package) leaking in."""

import os
import pathlib
import subprocess
import sys
import sysconfig

import pytest


def checkout():
    """The source folder, the build and the project's version that CTest
    gives."""
    names = ("QUILLMERE_SOURCE_DIR", "QUILLMERE_BUILD_DIR", "QUILLMERE_VERSION")
    if not all(os.environ.get(name) for name in names):
        pytest.skip(f"{', '.join(names)} are not set (CTest sets them)")
    return (pathlib.Path(os.environ["QUILLMERE_SOURCE_DIR"]),
            pathlib.Path(os.environ["QUILLMERE_BUILD_DIR"]),
            os.environ["QUILLMERE_VERSION"])


class Environment:
    """A virtual environment made by this test's interpreter, seeing its
    packages (NumPy, pandas, pip)."""

    def __init__(self, folder):
        self.folder = folder
        subprocess.run([sys.executable, "-m", "venv", "--system-site-packages",
                        "--without-pip", folder], check=True)
        self.python = folder / "bin" / "python"
        self.site = pathlib.Path(self.run(
            "import sysconfig; print(sysconfig.get_paths()['platlib'])"))
        if self.run("import importlib.util as u; "
                    "print(u.find_spec('pip') is not None)") != "True":
            subprocess.run([self.python, "-m", "ensurepip"], check=True,
                           env=self.environment, capture_output=True)
        # Another package's file: pip removes a folder all of whose files it
        # uninstalls, site-packages too when it held this package alone.
        (self.site / "another-package.txt").touch()

    @property
    def environment(self):
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith(("PYTHON", "PIP_"))
                       and name != "VIRTUAL_ENV"}
        return dict(environment, PIP_CONFIG_FILE=os.devnull,
                    PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_INPUT="1")

    def run(self, program, cwd=None):
        """Runs a Python program in the environment, in another folder than
        the sources; returns its output."""
        return subprocess.run(
            [self.python, "-c", program], cwd=cwd or self.folder,
            env=self.environment, check=True, capture_output=True,
            text=True).stdout.strip()

    def pip(self, *args, cwd=None, check=True):
        return subprocess.run(
            [self.python, "-m", "pip", *map(str, args)], cwd=cwd,
            env=self.environment, check=check, capture_output=True, text=True)


def extension_name():
    return "_quillmere" + sysconfig.get_config_var("EXT_SUFFIX")
