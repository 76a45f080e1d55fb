# SPDX-License-Identifier: MIT
"""The package as installed: importable from any folder, the project's
version, and its pictures drawn by the image support installed beside it."""

import os
import subprocess
import sys

import pytest

import quillmere

LOADED_PICTURES = """
import quillmere
quillmere.run(rounds=2, seed=1).map_png()
with open("/proc/self/maps") as maps:
    print(*sorted({line.split()[-1] for line in maps
                   if "libquillmere_pictures" in line}))
"""


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    build = os.environ.get("QUILLMERE_BUILD_DIR")
    if not build:
        pytest.skip("QUILLMERE_BUILD_DIR is not set (CTest sets it)")
    site = tmp_path_factory.mktemp("site-packages")
    subprocess.run(["cmake", "--install", build, "--component", "python",
                    "--prefix", site], check=True, capture_output=True)
    return site


@pytest.fixture
def python_in(installed, tmp_path):
    """Runs a program with the installed package, in another folder."""
    environment = dict(os.environ, PYTHONPATH=str(installed))

    def run(program):
        return subprocess.run([sys.executable, "-c", program], cwd=tmp_path,
                              env=environment, check=True,
                              capture_output=True, text=True).stdout.strip()
    return run


def test_the_installed_package_imports_from_any_folder(installed, python_in):
    out = python_in("import quillmere\n"
                    "print(quillmere.__file__, quillmere.__version__,\n"
                    "      quillmere.build_info()['version'],\n"
                    "      quillmere.build_info()['revision'] != '')")
    version = os.environ['QUILLMERE_VERSION']
    assert out == (f"{installed / 'quillmere' / '__init__.py'} "
                   f"{version} {version} True")


def test_the_installed_package_draws_with_its_own_image_support(
        installed, python_in):
    if not quillmere._quillmere.pictures_available()[0]:
        pytest.skip("this build has no image support")
    assert python_in(LOADED_PICTURES) == str(
        installed / "quillmere" / "libquillmere_pictures.so")
