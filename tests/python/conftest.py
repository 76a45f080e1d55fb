# SPDX-License-Identifier: MIT
"""Helpers of the Python module's tests: the runner of this build, its
tables read as pandas reads them, and populations in its text form."""

import io
import os
import subprocess

import numpy as np
import pytest


@pytest.fixture(scope="session")
def cli():
    """Runs quillmere-cli with the given arguments; returns its stdout."""
    path = os.environ.get("QUILLMERE_CLI")
    if not path:
        pytest.skip("QUILLMERE_CLI is not set (CTest sets it)")

    def invoke(*args):
        return subprocess.run([path, *map(str, args)], check=True,
                              capture_output=True, text=True).stdout
    return invoke


@pytest.fixture(scope="session")
def read_table():
    """Reads one of the runner's tables, from a path or CSV text, keeping
    the settings' spellings as text, the seed unsigned and every float as
    the double its text stands for."""
    pandas = pytest.importorskip("pandas")
    options = dict(dtype={"initial_dist": str, "distance": str,
                          "stop_reason": str, "seed": np.uint64},
                   float_precision="round_trip")

    def read(source):
        if isinstance(source, str) and "\n" in source:
            source = io.StringIO(source)
        return pandas.read_csv(source, **options)
    return read


def world_from_text(text):
    """A --dump-world text as an array of strategy numbers."""
    return np.array([[int(digit, 16) + 1 for digit in line]
                     for line in text.splitlines()], dtype=np.uint8)


def text_from_world(world):
    """An array of strategy numbers in the --dump-world form."""
    return "".join("".join(f"{value - 1:x}" for value in row) + "\n"
                   for row in world)
