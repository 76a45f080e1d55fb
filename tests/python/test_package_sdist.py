# SPDX-License-Identifier: MIT
"""The source distribution, built by the backend as a frontend asks for it
and installed by pip as from an index: unpacked elsewhere, built in pip's
isolated environment (which has nothing to fetch) by a CMake build of its
own, for the interpreter running pip. One whole build of the module, so in
the long tests."""

import os
import subprocess
import sys
import tarfile

import pytest

import quillmere
from package_fixtures import Environment, checkout

BACKEND = """
import sys, quillmere_build
print(quillmere_build.build_sdist(sys.argv[1]))
"""


@pytest.fixture(scope="module")
def sdist(tmp_path_factory):
    source, _, version = checkout()
    folder = tmp_path_factory.mktemp("sdist")
    environment = dict(os.environ, PYTHONPATH=str(
        source / "python" / "build_backend"))
    name = subprocess.run([sys.executable, "-c", BACKEND, folder], cwd=source,
                          env=environment, check=True, capture_output=True,
                          text=True).stdout.strip()
    assert name == f"quillmere-{version}.tar.gz"
    return folder / name


def test_the_sdist_holds_the_cmake_project_and_its_metadata(sdist):
    top = sdist.name[:-len(".tar.gz")]
    with tarfile.open(sdist) as archive:
        names = set(archive.getnames())
        metadata = archive.extractfile(f"{top}/PKG-INFO").read().decode()
    for file in ("pyproject.toml", "CMakeLists.txt", "python/CMakeLists.txt",
                 "python/quillmere/__init__.py"):
        assert f"{top}/{file}" in names
    assert not any(name.startswith(f"{top}/build/") for name in names)
    assert f"Version: {top.split('-')[1]}" in metadata.splitlines()


def test_pip_builds_and_installs_the_sdist_offline(sdist, tmp_path):
    environment = Environment(tmp_path / "venv")
    environment.pip("install", "--no-index", "--no-cache-dir", sdist,
                    cwd=tmp_path)
    rounds = environment.run("import quillmere\n"
                             "print(quillmere.run(seed=1).rounds.to_csv())",
                             cwd=tmp_path)
    assert rounds == quillmere.run(seed=1).rounds.to_csv().strip()
    environment.pip("uninstall", "--yes", "quillmere")
    assert environment.pip("show", "quillmere", check=False).returncode != 0
