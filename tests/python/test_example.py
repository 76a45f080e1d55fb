"""The example script runs to its end and saves its plot."""

import os
import pathlib
import subprocess
import sys

import pytest

EXAMPLE = "examples/entropy_by_distance.py"


def test_the_example_saves_its_plot(tmp_path):
    pytest.importorskip("matplotlib")
    source = os.environ.get("QUILLMERE_SOURCE_DIR")
    if not source:
        pytest.skip("QUILLMERE_SOURCE_DIR is not set (CTest sets it)")
    picture = tmp_path / "plot.png"
    subprocess.run([sys.executable, pathlib.Path(source) / EXAMPLE, picture],
                   cwd=tmp_path, check=True, capture_output=True)
    assert picture.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
