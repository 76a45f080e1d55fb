# SPDX-License-Identifier: MIT
"""The example scripts run to their end and save their plots."""

import os
import pathlib
import subprocess
import sys

import pytest

EXAMPLES = ["examples/entropy_by_distance.py", "examples/latin_hypercube.py",
            "examples/region_size_distribution.py"]


@pytest.mark.parametrize("example", EXAMPLES)
def test_the_example_saves_its_plot(example, tmp_path):
    pytest.importorskip("matplotlib")
    if example.endswith("latin_hypercube.py"):
        pytest.importorskip("scipy.stats.qmc")
    source = os.environ.get("QUILLMERE_SOURCE_DIR")
    if not source:
        pytest.skip("QUILLMERE_SOURCE_DIR is not set (CTest sets it)")
    picture = tmp_path / "plot.png"
    subprocess.run([sys.executable, pathlib.Path(source) / example, picture],
                   cwd=tmp_path, check=True, capture_output=True)
    assert picture.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
