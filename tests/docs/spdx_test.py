# SPDX-License-Identifier: MIT
"""Every tracked source file (C++, CMake, Python, shell and make files, and
any script that starts with #!) names its licence in its first line, or its
second after a #! line, so that a new file without it fails the tests.
Files the programs write are not sources and are left out."""

import os
import pathlib
import re
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ["QUILLMERE_SOURCE_DIR"])
SUFFIXES = {".cpp", ".h", ".cmake", ".py", ".sh", ".bash"}
NAMES = {"CMakeLists.txt", "Makefile"}
# What the runner writes, held byte for byte to its output by the tests.
WRITTEN_BY_THE_PROGRAMS = {"examples/slurm-sweep.sh"}
LINE = re.compile(r"^(//|#) SPDX-License-Identifier: MIT$")


def tracked():
    if not (SOURCE / ".git").exists():
        pytest.skip("not a git checkout")
    listed = subprocess.run(["git", "-C", str(SOURCE), "ls-files", "-z"], capture_output=True, check=True).stdout
    return [name for name in listed.decode().split("\0") if name]


def is_source(name):
    path = SOURCE / name
    if name in WRITTEN_BY_THE_PROGRAMS or not path.is_file():
        return False
    if path.suffix in SUFFIXES or path.name in NAMES:
        return True
    with open(path, "rb") as file:
        return file.read(2) == b"#!"


def licence_line(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    first = 1 if lines and lines[0].startswith("#!") else 0
    return lines[first] if len(lines) > first else ""


def test_every_source_file_names_its_licence():
    sources = [name for name in tracked() if is_source(name)]
    assert len(sources) > 300, "the sources were not found"
    missing = [name for name in sources if not LINE.match(licence_line(SOURCE / name))]
    assert not missing


@pytest.mark.parametrize("text, named", [
    ("// SPDX-License-Identifier: MIT\n#pragma once\n", True),
    ("#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\nset -e\n", True),
    ("#pragma once\n// SPDX-License-Identifier: MIT\n", False),
    ("# SPDX-License-Identifier: GPL-2.0\n", False),
    ("#!/bin/sh\n\n# SPDX-License-Identifier: MIT\n", False),
    ("", False),
])
def test_the_line_must_come_first(tmp_path, text, named):
    file = tmp_path / "source.cpp"
    file.write_text(text)
    assert bool(LINE.match(licence_line(file))) == named
